# Writes the site: cmake -DINPUTS=<file> -P make_site.cmake, where INPUTS sets
#   SITE         the folder to write
#   PAGE         the page's sources (this folder)
#   PROGRAM      the program's .js (its .wasm beside it)
#   FONT_FAMILY  the program's font's family; FONTS its WOFF2 files, Regular then Bold
#   ICONS        pairs of size and PNG file
# The service worker's cache is named after a hash of every file, so that a new build
# replaces an old one in the browsers that kept it.
include(${INPUTS})

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})

get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_stem ${PROGRAM} NAME_WE)
file(COPY ${PROGRAM} ${program_dir}/${program_stem}.wasm ${PAGE}/page.js DESTINATION ${SITE})
file(COPY ${FONTS} DESTINATION ${SITE})

list(GET FONTS 0 regular)
list(GET FONTS 1 bold)
get_filename_component(LRC_WEB_FONT_REGULAR ${regular} NAME)
get_filename_component(LRC_WEB_FONT_BOLD ${bold} NAME)
set(LRC_FONT_FAMILY ${FONT_FAMILY})

set(icon_files)
set(entries)
while(ICONS)
    list(POP_FRONT ICONS size png)
    file(COPY_FILE ${png} ${SITE}/icon-${size}.png)
    list(APPEND icon_files icon-${size}.png)
    if(size GREATER_EQUAL 48)
        list(APPEND entries
             "\n    { \"src\": \"icon-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\", \"purpose\": \"any\" }")
    endif()
endwhile()
string(JOIN "," LRC_MANIFEST_ICONS ${entries})

configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)
configure_file(${PAGE}/style.css.in ${SITE}/style.css @ONLY)
configure_file(${PAGE}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)

set(files index.html style.css page.js manifest.webmanifest ${program_stem}.js
    ${program_stem}.wasm ${LRC_WEB_FONT_REGULAR} ${LRC_WEB_FONT_BOLD} ${icon_files})
set(contents "")
set(quoted "'./'")
foreach(name IN LISTS files)
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND contents "${name} ${hash}\n")
    string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 LRC_SITE_HASH "${contents}")
string(SUBSTRING ${LRC_SITE_HASH} 0 16 LRC_SITE_HASH)
set(LRC_SITE_FILES ${quoted})
configure_file(${PAGE}/sw.js.in ${SITE}/sw.js @ONLY)
