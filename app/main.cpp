#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const skid::LoadResult<skid::CommandLine> parsed = skid::parseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "skidline: %s\n%s", parsed.error().message().c_str(), skid::usageText().c_str());
        return skid::kExitUsage;
    }
    if (parsed.value().help) {
        std::printf("%s", skid::usageText().c_str());
        return skid::kExitOk;
    }
    return skid::runGame(parsed.value());
}
