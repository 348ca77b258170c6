// adc-code: the calculator's conversion on the command line, for scripts and batches.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>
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
#include "cli/word_format.h"

namespace {

using namespace adc::cli;

constexpr std::size_t kBufferBytes = 1 << 16;

// The same bytes in and out on every system: no CRLF translation by the C library (the
// splitter takes CRLF itself), and UTF-8 messages readable on a Windows console.
void prepareStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#endif
    std::setvbuf(stdout, nullptr, _IOFBF, kBufferBytes);
}

void convertStandardInput(Converter& converter) {
    // On the heap: a static buffer would be written into the exe as zeros.
    const std::unique_ptr<char[]> chunk(new char[kBufferBytes]);
    LineSplitter lines;
    const auto onLine = [&converter](std::string_view line, bool cut) {
        converter.convert(line, cut);
    };
    for (std::size_t got; (got = std::fread(chunk.get(), 1, kBufferBytes, stdin)) > 0;) {
        lines.feed(std::string_view(chunk.get(), got), onLine);
    }
    lines.finish(onLine);
}

void convertCapture(Converter& converter, const WordFormat& format) {
    const std::unique_ptr<unsigned char[]> chunk(new unsigned char[kBufferBytes]);
    WordSplitter words(format.bytes);
    const auto onWord = [&converter](const unsigned char* word) { converter.convertWord(word); };
    for (std::size_t got; (got = std::fread(chunk.get(), 1, kBufferBytes, stdin)) > 0;) {
        words.feed(std::span<const unsigned char>(chunk.get(), got), onWord);
    }
    if (words.held() > 0) {
        converter.convertPartWord(words.held());
    }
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
    if (options.inputFormat) {
        convertCapture(converter, *options.inputFormat);
    } else if (options.inputs.empty()) {
        convertStandardInput(converter);
    }
    for (const std::string& input : options.inputs) {
        converter.convert(input);
    }
    return converter.anyFailed() ? 1 : 0;
}

void reportFailure(const char* what) {
    std::fflush(stdout);
    std::fputs((std::string("adc-code: ") + what + "\n").c_str(), stderr);
}

}  // namespace

#ifdef _WIN32
// Takes the place of libstdc++'s own terminate handler, whose name demangler would double the
// size of the exe, for an exception thrown where nothing can catch it.
void __gnu_cxx::__verbose_terminate_handler() {
    reportFailure("unexpected error");
    std::abort();
}
#endif

int main(int argc, char** argv) try {
    prepareStreams();
    const Language language = languageFromEnvironment();
    const auto parsed = parseOptions(argc, argv, language);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        reportFailure((error->message + "\n" + text(Message::TryHelp, language)).c_str());
        return 2;
    }
    const int status = run(std::get<Options>(parsed), language);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return 1;  // the output was lost: no row can count as written
    }
    return status;
} catch (const std::exception& failure) {  // out of memory, say: no row can count as written
    reportFailure(failure.what());
    return 1;
}
