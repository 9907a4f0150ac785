#pragma once

// The platform's exceptions and its string/number conversions. Toolkit-free, with no window
// system at all, so that the calculation (and tools built on it) can use them anywhere.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

// Base of every exception the platform raises; the application shows its Message in
// the error box. Derives from std::exception so that code which does not know the
// platform still sees a what().
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char *what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// Raised when a text is not a number of the expected form. When its Message quotes the
// user's text, Input is that text and InputOffset the byte where the quote starts in
// Message (npos when it quotes none), so that a box can keep the user's text from
// reordering the rest of the message (see IsolateUserText).
class EConvertError : public Exception {
  public:
    using Exception::Exception;
    EConvertError(std::string message, std::string input, std::size_t inputOffset)
        : Exception(std::move(message)), Input(std::move(input)), InputOffset(inputOffset) {}

    std::string Input;
    std::size_t InputOffset = std::string::npos;
};

// How numbers are written for the user. Passed explicitly; the platform layer fills its
// FormatSettings (platform/events.h) from the user's regional settings just before the
// program handles its first event, not while it starts.
struct TFormatSettings {
    std::string DecimalSeparator = ".";
};

// Accepts leading spaces, then either a decimal integer (optional sign, ASCII digits, in
// the 32-bit signed range) or a hexadecimal one ("$", "x", "X", "0x" or "0X" followed by
// hex digits that fit in 32 bits, read as two's complement). Nothing may follow the
// digits. Anything else throws EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// The same rules without the exception: false when the text is not a valid integer.
bool TryStrToInt(std::string_view text, std::int32_t &value);

std::string IntToStr(std::int64_t value);

// Up to 15 significant digits, trailing fractional zeros and a bare separator dropped.
std::string FloatToStr(double value, const TFormatSettings &settings = TFormatSettings{});

// The message StrToInt raises for a text that is not an integer.
std::string InvalidIntegerMessage(std::string_view text);

// The exception StrToInt raises for a text that is not an integer: InvalidIntegerMessage,
// with the text it quotes as Input.
EConvertError InvalidIntegerError(std::string_view text);

// The message as a box shows it, with the user's text, the length bytes of UTF-8 at offset,
// set apart between FIRST STRONG ISOLATE (U+2068) and POP DIRECTIONAL ISOLATE (U+2069) when
// it could reorder the rest: when it holds a right-to-left letter (bidirectional class R or
// AL) or a direction control (LRM, RLM, ALM, the embeddings, overrides and isolates). Any
// other text is shown exactly as typed. Within the isolate, whatever direction marks the
// user typed order only that text, never the rest of the message. The isolate holds
// whatever the text holds: each isolate the text opens and leaves open is closed before
// the final U+2069, and a U+2069 of the text that closes nothing of its own is left out (it
// would end the isolate early); the text's embeddings and overrides end with the isolate
// anyway. A paragraph break in the text ends every isolate, so each of its lines is
// isolated on its own. Offsets outside the message give the message unchanged.
std::string IsolateUserText(std::string_view message, std::size_t offset, std::size_t length);

// The code point of the UTF-8 sequence at the start of s and its length in bytes. A byte
// that starts no valid sequence (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short) is read as U+FFFD on its own, one byte long; an empty s gives U+FFFD
// and 0.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s);

// The first maxCharacters characters (code points) of the UTF-8 text followed by "…", or
// the whole text when it has no more. A sequence is never cut in two.
std::string AbbreviateText(std::string_view text, std::size_t maxCharacters);
