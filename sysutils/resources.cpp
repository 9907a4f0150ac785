#include "sysutils/resources.h"

#include <map>
#include <string>

namespace {

// A function-local map, so that registrations from other files' static initialisers
// find it built whatever the order of initialisation.
std::map<std::string, std::string_view, std::less<>> &registry() {
    static std::map<std::string, std::string_view, std::less<>> resources;
    return resources;
}

} // namespace

std::optional<std::string_view> FindProgramResource(std::string_view name) {
    const auto &resources = registry();
    const auto found = resources.find(name);
    if (found == resources.end())
        return std::nullopt;
    return found->second;
}

ProgramResourceRegistration::ProgramResourceRegistration(std::string_view name,
                                                         std::string_view bytes) {
    registry().emplace(std::string(name), bytes);
}
