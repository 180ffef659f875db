#include "results_settings.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "file_system.h"
#include "plain_text.h"

namespace testron {

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t SettingsSizeLimit = 64 * 1024;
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

// The text as UTF-8 lines, decoded the way question files are: UTF-8 with or without a
// mark, UTF-16 with a mark (Notepad's "Unicode"), or Windows-1251.
class Utf8Lines final : public ParagraphSink {
  public:
    void Paragraph(const ParagraphView& paragraph) override {
        lines.emplace_back();
        AppendUtf8(lines.back(), paragraph.text);
    }
    std::vector<std::string> lines;
};

// Where a comment starts: ";" or "#" at the start or after a space or tab, outside quotes,
// so that "folder = results   ; where records go" means "results" and a path such as
// "/srv/7#b" keeps its "#".
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        const bool afterBlank = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        if (!quoted && afterBlank && (c == ';' || c == '#')) return line.substr(0, i);
    }
    return line;
}

class Parser {
  public:
    SettingsReading Run(std::string_view text) {
        reading_.present = true;
        for (const SettingsLine& line : SettingsLines(text)) Line(line.number, line.text);
        return std::move(reading_);
    }

  private:
    void Note(int line, std::string message) {
        reading_.notes.push_back({line, std::move(message)});
    }

    void Line(int number, std::string_view line) {
        if (line.empty()) return;
        if (line.front() == '[') return Section(number, line);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Note(number, "строка не понята: ожидается «ключ = значение» или «[раздел]»");
        }
        Key(number, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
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

    // `written` is the value as written, perhaps in double quotes.
    void Key(int number, std::string_view key, std::string_view written) {
        const std::string_view value = Unquoted(written);
        if (!section_) {
            return Note(number,
                        "ключ " + Quoted(key) + " стоит до раздела [results] и не действует");
        }
        if (*section_ != ResultsSection) return;  // noted once, at the section's heading
        if (key == "folder") return Folder(number, value, value.size() != written.size());
        if (key == "ask_name") return AskName(number, value);
        Note(number, "неизвестный ключ " + Quoted(key) + " (известны folder и ask_name)");
    }

    void Folder(int number, std::string_view value, bool quoted) {
        if (Repeated(number, "folder", folderLine_)) return;
        if (value.empty()) return Note(number, "пустое значение folder: результаты не сохраняются");
        reading_.settings.folder = std::string(value);
        // A path may hold ";" and "#", but unquoted, one glued to a word is more often a
        // comment written without its space: the teacher should hear of it.
        if (!quoted && value.find_first_of(";#") != std::string_view::npos) {
            Note(number, "в папке " + Quoted(value) +
                             " есть «;» или «#»: если это комментарий, поставьте перед ним "
                             "пробел");
        }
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

std::vector<SettingsLine> SettingsLines(std::string_view text) {
    Utf8Lines decoded;
    ReadPlainText(text, decoded);
    std::vector<SettingsLine> lines;
    int number = 0;
    for (const std::string& line : decoded.lines) {
        const std::string_view kept = Trim(WithoutComment(line));
        ++number;
        if (!kept.empty()) lines.push_back({number, std::string(kept)});
    }
    return lines;
}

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
        unread.unreadable = true;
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
