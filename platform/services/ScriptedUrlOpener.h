#pragma once
// The tests' browser: remembers every address handed to it, in order.
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace skid {

class ScriptedUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool succeed = true;  // false: as a desktop without a browser

protected:
    bool openWebAddress(const std::string& address) override {
        opened.push_back(address);
        return succeed;
    }
};

} // namespace skid
