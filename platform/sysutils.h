#pragma once

// The platform's exceptions and its string/number conversions. Qt-free, so that the
// calculation (and tools built on it) can use them without a window system.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Base of every exception the platform raises; the application shows its Message in
// the error box. Derives from std::exception so that code which does not know the
// platform still sees a what().
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char *what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// Raised when a text is not a number of the expected form.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// How numbers are written for the user. Passed explicitly; the application fills one
// from the user's locale at start-up.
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
