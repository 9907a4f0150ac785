// Feeds arbitrary bytes to the layout stream's decoder: it must refuse what it cannot read
// with an EFormError, and never read past the end, trust a length or recurse without bound
// (the sanitizers and libFuzzer's limits catch each).

#include "platform/form_stream.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    try {
        DecodeFormStream(std::string_view(reinterpret_cast<const char *>(data), size), "TForm1");
    } catch (const EFormError &) {
    }
    return 0;
}
