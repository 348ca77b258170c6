#pragma once

#include <string>
#include <string_view>

namespace adc {

// Argument n of a raw process command line as the system hands it over (n = 0 is the
// program's own path). Separators are bytes 1 to 32, and pairs of double quotes met between
// arguments; inside an argument a double quote opens a stretch, running to the next quote
// or to the end, in which blanks belong to the argument. A NUL ends the line. Outer quotes
// of the argument are removed, inner ones stay. Empty when there are fewer arguments.
//   commandLineArgument(R"("C:\Program Files\calc.exe" "/ik")", 1) -> "/ik"
//   commandLineArgument(R"(C:\Program Files\calc.exe /ik)", 1)      -> "Files\calc.exe"
std::string commandLineArgument(std::string_view commandLine, int n);

// The one argument the program looks at.
inline std::string firstArgument(std::string_view commandLine) {
    return commandLineArgument(commandLine, 1);
}

}  // namespace adc
