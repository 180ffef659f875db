#include "results_settings.h"

#include <filesystem>
#include <optional>

#include "file_system.h"

namespace testron {

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t SettingsSizeLimit = 64 * 1024;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view ResultsSection = "results";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

class Parser {
  public:
    SettingsReading Run(std::string_view text) {
        reading_.present = true;
        if (text.starts_with(Utf8Bom)) text.remove_prefix(Utf8Bom.size());
        if (!IsValidUtf8(text)) {
            Note(0,
                 "файл не в кодировке UTF-8: сохраните его как UTF-8; пути с русскими "
                 "буквами иначе читаются неверно");
        }
        int number = 0;
        while (!text.empty()) {
            const auto end = text.find_first_of("\r\n");
            Line(++number, Trim(text.substr(0, end)));
            if (end == std::string_view::npos) break;
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        return std::move(reading_);
    }

  private:
    void Note(int line, std::string message) {
        reading_.notes.push_back({line, std::move(message)});
    }

    void Line(int number, std::string_view line) {
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') return Section(number, line);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Note(number, "строка не понята: ожидается «ключ = значение» или «[раздел]»");
        }
        Key(number, Trim(line.substr(0, equals)), Unquoted(Trim(line.substr(equals + 1))));
    }

    void Section(int number, std::string_view line) {
        if (line.back() != ']') return Note(number, "заголовок раздела без «]»");
        section_ = std::string(Trim(line.substr(1, line.size() - 2)));
        if (*section_ != ResultsSection) {
            Note(number, "неизвестный раздел " + Quoted(*section_) +
                             ": его ключи не действуют (известен раздел [results])");
        }
    }

    static std::string_view Unquoted(std::string_view value) {
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            return value.substr(1, value.size() - 2);
        }
        return value;
    }

    void Key(int number, std::string_view key, std::string_view value) {
        if (!section_) {
            return Note(number,
                        "ключ " + Quoted(key) + " стоит до раздела [results] и не действует");
        }
        if (*section_ != ResultsSection) return;  // noted once, at the section's heading
        if (key == "folder") return Folder(number, value);
        if (key == "ask_name") return AskName(number, value);
        Note(number, "неизвестный ключ " + Quoted(key) + " (известны folder и ask_name)");
    }

    void Folder(int number, std::string_view value) {
        if (Repeated(number, "folder", folderLine_)) return;
        if (value.empty()) return Note(number, "пустое значение folder: результаты не сохраняются");
        reading_.settings.folder = std::string(value);
    }

    void AskName(int number, std::string_view value) {
        if (Repeated(number, "ask_name", askNameLine_)) return;
        if (value == "true") {
            reading_.settings.askName = true;
        } else if (value != "false") {
            Note(number, "ask_name принимает true или false, а не " + Quoted(value) +
                             ": имя не спрашивается");
        }
    }

    // The first value of a key holds; a later one is noted and ignored.
    bool Repeated(int number, std::string_view key, int& firstLine) {
        if (firstLine == 0) {
            firstLine = number;
            return false;
        }
        Note(number, "ключ " + std::string(key) + " уже задан в строке " +
                         std::to_string(firstLine) + "; это значение не действует");
        return true;
    }

    SettingsReading reading_;
    std::optional<std::string> section_;
    int folderLine_ = 0;
    int askNameLine_ = 0;
};

}  // namespace

SettingsReading ParseResultsSettings(std::string_view text) {
    return Parser().Run(text);
}

SettingsReading ReadResultsSettings(const std::string& testFolder) {
    const std::filesystem::path path = std::filesystem::path(testFolder) / SettingsFileName;
    std::error_code failure;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, failure))) return {};
    PosixFileSystem fs;
    FileError error;
    const std::optional<std::string> text = fs.Read(path.string(), SettingsSizeLimit, error);
    if (!text) {
        SettingsReading unread;
        unread.present = true;
        unread.notes.push_back({0, "файл не читается (" + error + "): настройки не действуют"});
        return unread;
    }
    return ParseResultsSettings(*text);
}

std::string ResolveResultsFolder(const std::string& testFolder, const std::string& folder) {
    std::error_code failure;
    const std::filesystem::path base = std::filesystem::absolute(
        testFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(testFolder),
        failure);
    std::filesystem::path resolved = (base / folder).lexically_normal();
    if (!resolved.has_filename() && resolved.has_parent_path()) resolved = resolved.parent_path();
    return resolved.string();
}

}  // namespace testron
