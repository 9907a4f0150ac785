# Writes OUTPUT, a C++ file that registers the bytes of INPUT under NAME.
# cmake -DNAME=... -DINPUT=... -DOUTPUT=... -P EmbedFile.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Break the array into lines of 16 bytes so compilers and editors cope with big files.
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n" bytes "${bytes}")
string(MAKE_C_IDENTIFIER "${NAME}" id)
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include \"sysutils/resources.h\"

namespace {
const char bytes_${id}[${size} + 1] = {
${bytes}'\\0'};
const ProgramResourceRegistration registration_${id}(\"${NAME}\", {bytes_${id}, ${size}});
} // namespace
")
