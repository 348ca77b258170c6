// adc-code: the calculator's conversion on the command line, for scripts and batches.

#include <cstdio>
#include <string_view>
#include <variant>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "cli/converter.h"
#include "cli/line_splitter.h"
#include "cli/messages.h"
#include "cli/options.h"

namespace {

using namespace adc::cli;

// The same bytes in and out on every system: no CRLF translation by the C library (the
// splitter takes CRLF itself), and UTF-8 messages readable on a Windows console.
void prepareStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#endif
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void convertStandardInput(Converter& converter) {
    static char chunk[1 << 16];
    LineSplitter lines;
    const auto onLine = [&converter](std::string_view line, bool cut) {
        converter.convert(line, cut);
    };
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
        lines.feed(std::string_view(chunk, got), onLine);
    }
    lines.finish(onLine);
}

int run(const Options& options, Language language) {
    if (options.help) {
        std::fputs(text(Message::Help, language), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("adc-code " ADC_VERSION);
        return 0;
    }
    Converter converter(options, language, stdout, stderr);
    converter.start();
    if (options.inputs.empty()) {
        convertStandardInput(converter);
    }
    for (const std::string& input : options.inputs) {
        converter.convert(input);
    }
    return converter.anyFailed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    prepareStreams();
    const Language language = languageFromEnvironment();
    const auto parsed = parseOptions(argc, argv, language);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::fflush(stdout);
        std::fprintf(stderr, "adc-code: %s\n%s\n", error->message.c_str(),
                     text(Message::TryHelp, language));
        return 2;
    }
    const int status = run(std::get<Options>(parsed), language);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return 1;  // the output was lost: no row can count as written
    }
    return status;
}
