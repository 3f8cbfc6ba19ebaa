#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    skid::ParseResult parsed = skid::parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "skidline: %s\n%s", parsed.error.c_str(), skid::usageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::printf("%s", skid::usageText().c_str());
        return 0;
    }
    return skid::runGame(*parsed.options);
}
