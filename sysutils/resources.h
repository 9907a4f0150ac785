#pragma once

// Data compiled into the program under a name, such as the window's layout "TFORM1".
// A build step (cmake/EmbedResources.cmake) turns files into registrations; they are
// linked into every program that uses the library that lists them.

#include <optional>
#include <string_view>

// The bytes stored under name, or nothing. Valid for the life of the program.
std::optional<std::string_view> FindProgramResource(std::string_view name);

// Made by the generated code, one per file, during static initialisation.
struct ProgramResourceRegistration {
    ProgramResourceRegistration(std::string_view name, std::string_view bytes);
};
