#include "calc/roof.h"

namespace roof {

std::variant<std::vector<SurfaceLine>, InputError> ParseSurfaces(std::string_view, double,
                                                                  double) {
    return std::vector<SurfaceLine>{};
}

} // namespace roof
