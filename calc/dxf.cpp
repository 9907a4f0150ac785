#include "calc/dxf.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sysutils/sysutils.h"

namespace dxf {

namespace {

// The fixed objects' handles, in hexadecimal as the file writes them; the layers, the
// entities and the seed follow kFirstFree.
enum Handle : std::uint32_t {
    kLayerTable = 1,
    kLinetypeTable,
    kAppTable,
    kDimStyleTable,
    kStyleTable,
    kUcsTable,
    kViewTable,
    kViewportTable,
    kBlockRecordTable,
    kRootDictionary,
    kGroupDictionary,
    kLayoutDictionary,
    kModelRecord,
    kPaperRecord,
    kModelBlock,
    kModelBlockEnd,
    kPaperBlock,
    kPaperBlockEnd,
    kModelLayout,
    kPaperLayout,
    kActiveViewport,
    kByBlock,
    kByLayer,
    kContinuous,
    kAcadApp,
    kStandardDimStyle,
    kStandardStyle,
    kTextStyle,
    kLayerZero,
    kFirstFree,
};

std::string Hex(std::uint32_t handle) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[handle % 16]);
        handle /= 16;
    } while (handle);
    return text;
}

// A text on one line: DXF has no way to hold a line break in a group's value.
std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line;
}

class Out {
  public:
    void operator()(int code, std::string_view value) {
        text_ += std::to_string(code);
        text_ += '\n';
        text_ += value;
        text_ += '\n';
    }
    void operator()(int code, int value) { (*this)(code, std::to_string(value)); }
    void operator()(int code, double value) = delete; // say Number or the integer meant
    void handle(int code, std::uint32_t value) { (*this)(code, Hex(value)); }
    void point(int code, double x, double y, double z) {
        (*this)(code, Number(x));
        (*this)(code + 10, Number(y));
        (*this)(code + 20, Number(z));
    }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

// A table and its records' common head; records() writes the records.
template <class Records>
void table(Out &out, std::string_view name, std::uint32_t handle, int count, Records records) {
    out(0, "TABLE");
    out(2, name);
    out.handle(5, handle);
    out.handle(330, 0);
    out(100, "AcDbSymbolTable");
    out(70, count);
    if (name == "DIMSTYLE")
        out(100, "AcDbDimStyleTable");
    records();
    out(0, "ENDTAB");
}

void record(Out &out, std::string_view type, std::uint32_t handle, std::uint32_t owner,
            std::string_view subclass, std::string_view name) {
    out(0, type);
    out.handle(type == "DIMSTYLE" ? 105 : 5, handle);
    out.handle(330, owner);
    out(100, "AcDbSymbolTableRecord");
    out(100, subclass);
    out(2, name);
    out(70, 0);
}

void layout(Out &out, std::uint32_t handle, std::string_view name, int order,
            std::uint32_t blockRecord) {
    out(0, "LAYOUT");
    out.handle(5, handle);
    out.handle(330, kLayoutDictionary);
    out(100, "AcDbPlotSettings");
    out(1, "");
    out(2, "none_device");
    out(4, "");
    out(6, "");
    for (int code = 40; code <= 49; ++code)
        out(code, Number(0));
    out(140, Number(0));
    out(141, Number(0));
    out(142, Number(1));
    out(143, Number(1));
    out(70, order == 0 ? 1024 : 0);
    out(72, 1); // millimetres on paper
    out(73, 0);
    out(74, 5);
    out(7, "");
    out(75, 16);
    out(147, Number(1));
    out(148, Number(0));
    out(149, Number(0));
    out(100, "AcDbLayout");
    out(1, name);
    out(70, 1);
    out(71, order);
    out(10, Number(0));
    out(20, Number(0));
    out(11, Number(420));
    out(21, Number(297));
    out.point(12, 0, 0, 0);
    out.point(14, 1e20, 1e20, 1e20);
    out.point(15, -1e20, -1e20, -1e20);
    out(146, Number(0));
    out.point(13, 0, 0, 0);
    out.point(16, 1, 0, 0);
    out.point(17, 0, 1, 0);
    out(76, 1);
    out.handle(330, blockRecord);
}

void block(Out &out, std::uint32_t handle, std::uint32_t end, std::uint32_t owner,
           std::string_view name) {
    out(0, "BLOCK");
    out.handle(5, handle);
    out.handle(330, owner);
    out(100, "AcDbEntity");
    out(8, "0");
    out(100, "AcDbBlockBegin");
    out(2, name);
    out(70, 0);
    out.point(10, 0, 0, 0);
    out(3, name);
    out(1, "");
    out(0, "ENDBLK");
    out.handle(5, end);
    out.handle(330, owner);
    out(100, "AcDbEntity");
    out(8, "0");
    out(100, "AcDbBlockEnd");
}

} // namespace

std::string Number(double value) {
    double rounded = std::isfinite(value) ? std::round(value * 1e6) / 1e6 : 0.0;
    if (rounded == 0)
        rounded = 0; // never "-0"
    std::string text = FloatToStr(rounded);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

Drawing::Drawing(std::string textStyle, std::string fontFile, std::vector<Layer> layers,
                 int insertionUnits)
    : textStyle_(std::move(textStyle)), fontFile_(std::move(fontFile)), layers_(std::move(layers)),
      units_(insertionUnits) {}

void Drawing::take(double x, double y, double z) {
    if (empty_) {
        xMin_ = xMax_ = x, yMin_ = yMax_ = y, zMin_ = zMax_ = z;
        empty_ = false;
        return;
    }
    xMin_ = std::min(xMin_, x), yMin_ = std::min(yMin_, y), zMin_ = std::min(zMin_, z);
    xMax_ = std::max(xMax_, x), yMax_ = std::max(yMax_, y), zMax_ = std::max(zMax_, z);
}

void Drawing::Polyline(std::size_t layer, const std::vector<Point> &points, double elevation,
                       bool closed) {
    Entity e{"LWPOLYLINE", layer, {}};
    e.groups.push_back({100, "AcDbPolyline"});
    e.groups.push_back({90, std::to_string(points.size())});
    e.groups.push_back({70, closed ? "1" : "0"});
    e.groups.push_back({38, Number(elevation)});
    for (const Point &p : points) {
        e.groups.push_back({10, Number(p.x)});
        e.groups.push_back({20, Number(p.y)});
        take(p.x, p.y, elevation);
    }
    entities_.push_back(std::move(e));
}

void Drawing::Line(std::size_t layer, double x1, double y1, double z1, double x2, double y2,
                   double z2) {
    entities_.push_back({"LINE",
                         layer,
                         {{100, "AcDbLine"},
                          {10, Number(x1)},
                          {20, Number(y1)},
                          {30, Number(z1)},
                          {11, Number(x2)},
                          {21, Number(y2)},
                          {31, Number(z2)}}});
    take(x1, y1, z1);
    take(x2, y2, z2);
}

void Drawing::PointAt(std::size_t layer, double x, double y, double z) {
    entities_.push_back(
        {"POINT", layer, {{100, "AcDbPoint"}, {10, Number(x)}, {20, Number(y)}, {30, Number(z)}}});
    take(x, y, z);
}

void Drawing::Circle(std::size_t layer, double x, double y, double z, double radius) {
    entities_.push_back({"CIRCLE",
                         layer,
                         {{100, "AcDbCircle"},
                          {10, Number(x)},
                          {20, Number(y)},
                          {30, Number(z)},
                          {40, Number(radius)}}});
    take(x - radius, y - radius, z);
    take(x + radius, y + radius, z);
}

void Drawing::Text(std::size_t layer, double x, double y, double z, double height,
                   std::string_view text, Align align) {
    Entity e{"TEXT", layer, {}};
    e.groups = {{100, "AcDbText"},    {10, Number(x)},    {20, Number(y)}, {30, Number(z)},
                {40, Number(height)}, {1, OneLine(text)}, {7, textStyle_}};
    if (align == Align::MiddleCentre) {
        // The second point is where a reader places an aligned text; the first only
        // where it would be if left-aligned, which readers recompute.
        e.groups.push_back({72, "1"});
        e.groups.push_back({11, Number(x)});
        e.groups.push_back({21, Number(y)});
        e.groups.push_back({31, Number(z)});
    }
    e.groups.push_back({100, "AcDbText"});
    if (align == Align::MiddleCentre)
        e.groups.push_back({73, "2"});
    entities_.push_back(std::move(e));
    take(x, y, z);
}

std::string Drawing::Write() const {
    Out out;
    const auto firstLayer = static_cast<std::uint32_t>(kFirstFree);
    const auto firstEntity = firstLayer + static_cast<std::uint32_t>(layers_.size());
    const auto seed = firstEntity + static_cast<std::uint32_t>(entities_.size());

    out(0, "SECTION");
    out(2, "HEADER");
    out(9, "$ACADVER");
    out(1, "AC1024");
    out(9, "$ACADMAINTVER");
    out(70, 6);
    out(9, "$DWGCODEPAGE"); // ignored from R2007 on, where text is UTF-8, but still asked for
    out(3, "ANSI_936");
    out(9, "$INSBASE");
    out.point(10, 0, 0, 0);
    out(9, "$EXTMIN");
    out.point(10, xMin_, yMin_, zMin_);
    out(9, "$EXTMAX");
    out.point(10, xMax_, yMax_, zMax_);
    out(9, "$TEXTSTYLE");
    out(7, textStyle_);
    out(9, "$CLAYER");
    out(8, "0");
    out(9, "$MEASUREMENT");
    out(70, 1); // metric
    out(9, "$INSUNITS");
    out(70, units_);
    out(9, "$HANDSEED");
    out.handle(5, seed);
    out(0, "ENDSEC");

    out(0, "SECTION");
    out(2, "CLASSES");
    out(0, "ENDSEC");

    out(0, "SECTION");
    out(2, "TABLES");
    table(out, "VPORT", kViewportTable, 1, [&] {
        record(out, "VPORT", kActiveViewport, kViewportTable, "AcDbViewportTableRecord", "*Active");
        out(10, Number(0));
        out(20, Number(0));
        out(11, Number(1));
        out(21, Number(1));
        // The view's centre and height: the whole drawing, with a little room.
        out(12, Number((xMin_ + xMax_) / 2));
        out(22, Number((yMin_ + yMax_) / 2));
        out(40, Number(std::max(1.0, 1.1 * std::max(yMax_ - yMin_, (xMax_ - xMin_) / 1.5))));
        out(41, Number(1.5));
        out(42, Number(50));
    });
    table(out, "LTYPE", kLinetypeTable, 3, [&] {
        const std::pair<std::uint32_t, std::string_view> types[] = {
            {kByBlock, "ByBlock"}, {kByLayer, "ByLayer"}, {kContinuous, "Continuous"}};
        for (const auto &[handle, name] : types) {
            record(out, "LTYPE", handle, kLinetypeTable, "AcDbLinetypeTableRecord", name);
            out(3, name == "Continuous" ? "Solid line" : "");
            out(72, 65);
            out(73, 0);
            out(40, Number(0));
        }
    });
    table(out, "LAYER", kLayerTable, static_cast<int>(layers_.size()) + 1, [&] {
        const auto layer = [&](std::uint32_t handle, const std::string &name, int colour,
                               std::optional<std::uint32_t> rgb) {
            record(out, "LAYER", handle, kLayerTable, "AcDbLayerTableRecord", name);
            out(62, colour);
            if (rgb)
                out(420, static_cast<int>(*rgb & 0xFFFFFF));
            out(6, "Continuous");
            out(370, -3);
        };
        layer(kLayerZero, "0", 7, std::nullopt);
        for (std::size_t i = 0; i < layers_.size(); ++i)
            layer(firstLayer + static_cast<std::uint32_t>(i), OneLine(layers_[i].name),
                  layers_[i].colourIndex, layers_[i].rgb);
    });
    table(out, "STYLE", kStyleTable, 2, [&] {
        const auto style = [&](std::uint32_t handle, const std::string &name,
                               const std::string &font) {
            record(out, "STYLE", handle, kStyleTable, "AcDbTextStyleTableRecord", name);
            out(40, Number(0));
            out(41, Number(1));
            out(50, Number(0));
            out(71, 0);
            out(42, Number(2.5));
            out(3, font);
            out(4, "");
        };
        style(kStandardStyle, "Standard", "txt");
        style(kTextStyle, OneLine(textStyle_), OneLine(fontFile_));
    });
    table(out, "VIEW", kViewTable, 0, [] {});
    table(out, "UCS", kUcsTable, 0, [] {});
    table(out, "APPID", kAppTable, 1,
          [&] { record(out, "APPID", kAcadApp, kAppTable, "AcDbRegAppTableRecord", "ACAD"); });
    table(out, "DIMSTYLE", kDimStyleTable, 1, [&] {
        record(out, "DIMSTYLE", kStandardDimStyle, kDimStyleTable, "AcDbDimStyleTableRecord",
               "Standard");
    });
    table(out, "BLOCK_RECORD", kBlockRecordTable, 2, [&] {
        const auto blockRecord = [&](std::uint32_t handle, std::string_view name,
                                     std::uint32_t layoutHandle) {
            out(0, "BLOCK_RECORD");
            out.handle(5, handle);
            out.handle(330, kBlockRecordTable);
            out(100, "AcDbSymbolTableRecord");
            out(100, "AcDbBlockTableRecord");
            out(2, name);
            out.handle(340, layoutHandle);
            out(70, 0);
            out(280, 1);
            out(281, 0);
        };
        blockRecord(kModelRecord, "*Model_Space", kModelLayout);
        blockRecord(kPaperRecord, "*Paper_Space", kPaperLayout);
    });
    out(0, "ENDSEC");

    out(0, "SECTION");
    out(2, "BLOCKS");
    block(out, kModelBlock, kModelBlockEnd, kModelRecord, "*Model_Space");
    block(out, kPaperBlock, kPaperBlockEnd, kPaperRecord, "*Paper_Space");
    out(0, "ENDSEC");

    out(0, "SECTION");
    out(2, "ENTITIES");
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const Entity &e = entities_[i];
        out(0, e.type);
        out.handle(5, firstEntity + static_cast<std::uint32_t>(i));
        out.handle(330, kModelRecord);
        out(100, "AcDbEntity");
        out(8, OneLine(layers_[e.layer].name));
        for (const Group &g : e.groups)
            out(g.code, g.value);
    }
    out(0, "ENDSEC");

    out(0, "SECTION");
    out(2, "OBJECTS");
    const auto dictionary = [&](std::uint32_t handle, std::uint32_t owner,
                                std::vector<std::pair<std::string_view, std::uint32_t>> items) {
        out(0, "DICTIONARY");
        out.handle(5, handle);
        out.handle(330, owner);
        out(100, "AcDbDictionary");
        out(281, 1);
        for (const auto &[name, item] : items) {
            out(3, name);
            out.handle(350, item);
        }
    };
    dictionary(kRootDictionary, 0,
               {{"ACAD_GROUP", kGroupDictionary}, {"ACAD_LAYOUT", kLayoutDictionary}});
    dictionary(kGroupDictionary, kRootDictionary, {});
    dictionary(kLayoutDictionary, kRootDictionary,
               {{"Model", kModelLayout}, {"Layout1", kPaperLayout}});
    layout(out, kModelLayout, "Model", 0, kModelRecord);
    layout(out, kPaperLayout, "Layout1", 1, kPaperRecord);
    out(0, "ENDSEC");
    out(0, "EOF");
    return out.take();
}

} // namespace dxf
