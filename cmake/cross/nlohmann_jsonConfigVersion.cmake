# The version of Debian's nlohmann-json, whose headers nlohmann_jsonConfig.cmake offers.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
