#include "platform/core/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace skid {

namespace {

// Follows a SAX parse to know the field path at any moment, so that a fault the parser
// finds (a number overflow has no position in the library's message) can be placed.
class PathTracker final : public nlohmann::json::json_sax_t {
public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        value();
        return push(false);
    }
    bool key(string_t& k) override {
        if (hidden_ == 0) frames_.back().key = k;
        return true;
    }
    bool end_object() override { return pop(); }
    bool start_array(std::size_t) override {
        value();
        return push(true);
    }
    bool end_array() override { return pop(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        position_ = position;
        return false;
    }

    size_t position() const { return position_; }
    // The field the parser was reading when it stopped. In the innermost array that is the
    // element after the last one begun (a value that failed never began); further out it is
    // the element still open.
    std::string path() const {
        std::string out;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool innermost = i + 1 == frames_.size();
            if (f.array) out += "[" + std::to_string(innermost || f.started == 0 ? f.started : f.started - 1) + "]";
            else if (!f.key.empty()) out += (out.empty() ? "" : ".") + f.key;
        }
        return out;
    }

private:
    struct Frame {
        bool array = false;
        size_t started = 0;  // array elements begun so far
        std::string key;     // object member being read
    };

    // No data file nests this deep; deeper levels are only counted, so that a file of a
    // million '[' costs no more memory than its text.
    static constexpr size_t kMaxDepth = 64;

    bool value() {
        if (hidden_ == 0 && !frames_.empty() && frames_.back().array) ++frames_.back().started;
        return true;
    }
    bool push(bool array) {
        if (frames_.size() < kMaxDepth) frames_.push_back({array, 0, {}});
        else ++hidden_;
        return true;
    }
    bool pop() {
        if (hidden_ > 0) --hidden_;
        else frames_.pop_back();
        return true;
    }

    std::vector<Frame> frames_;
    size_t hidden_ = 0;  // levels below kMaxDepth
    size_t position_ = 0;
};

// "[json.exception.out_of_range.406] number overflow ..." -> "number overflow ...".
std::string withoutLibraryTag(const std::string& what) {
    if (what.rfind("[json.exception.", 0) == 0)
        if (const size_t end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    return what;
}

std::string lineAndColumn(std::string_view text, size_t position) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

LoadResult<nlohmann::json> JsonFile::parse(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        PathTracker tracker;
        (void)nlohmann::json::sax_parse(text, &tracker);
        std::string reason = "is not valid JSON: " + withoutLibraryTag(e.what());
        // Syntax errors already say where they are; an overflowing number does not.
        if (reason.find(" at line ") == std::string::npos) reason += " (" + lineAndColumn(text, tracker.position()) + ")";
        return DataError{file, tracker.path(), std::move(reason)};
    }
}

LoadResult<nlohmann::json> JsonFile::read(const std::string& path) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return DataError{path, {}, "cannot be opened (" + ec.message() + ")"};
    if (bytes > kMaxBytes)
        return DataError{path, {}, "is " + std::to_string(bytes) + " bytes, larger than any data file (at most " +
                                       std::to_string(kMaxBytes) + ")"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return DataError{path, {}, "cannot be opened"};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return DataError{path, {}, "cannot be read"};
    return parse(text, path);
}

} // namespace skid
