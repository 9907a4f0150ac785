# lrc_render_icon(<svg> <output-dir> <out-var>)
#
# Renders <svg> with rsvg-convert as a PNG of each size in LRC_ICON_SIZES, to
# <output-dir>/<N>x<N>/<svg's name>.png, by rules of the calling directory (a target that
# uses the files must live there or depend on one that does); <out-var> gets the files in
# the order of LRC_ICON_SIZES.
#
# One rendering serves both the program, which embeds the sizes so that its window offers
# each of them (ui/), and the desktop's icon theme, which the package installs them into
# (packaging/).

# The sizes desktops ask for: title bars and menus (16, 24), the window's own 32,
# task bars, docks and Alt+Tab (48 to 256).
set(LRC_ICON_SIZES 16 24 32 48 64 128 256)

function(lrc_render_icon svg output_dir out_var)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    get_filename_component(svg ${svg} ABSOLUTE)
    get_filename_component(name ${svg} NAME_WE)
    # Below 32 pixels a unit of the design is less than a pixel, so those are drawn
    # smoothed rather than with crisp edges.
    file(READ ${svg} text)
    string(REPLACE " shape-rendering=\"crispEdges\"" "" text "${text}")
    set(smooth ${CMAKE_CURRENT_BINARY_DIR}/${name}-smooth.svg)
    file(CONFIGURE OUTPUT ${smooth} CONTENT "${text}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    set(pngs)
    foreach(size IN LISTS LRC_ICON_SIZES)
        set(source ${svg})
        if(size LESS 32)
            set(source ${smooth})
        endif()
        set(png ${output_dir}/${size}x${size}/${name}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}/${size}x${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${source}
            DEPENDS ${source}
            COMMENT "Rendering the ${size}x${size} icon"
            VERBATIM)
        list(APPEND pngs ${png})
    endforeach()
    set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
