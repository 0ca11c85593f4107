// Changes made to a document's file outside the editor: the check when its frame becomes active, the one
// question about it, and when Reload is available.
#pragma once

#include "documents/core/DocumentPath.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nw::documents
{

using FileTime = std::filesystem::file_time_type;

// The file's last-write time; nothing when its status can't be read (no path, file gone).
[[nodiscard]] std::optional<FileTime> LastWriteTimeOf(const fs::path& file);

// What an activation asks of the window.
struct OutsideChangeCheck {
    bool ask = false; // show `question` (question icon, Yes/No), then call OnAnswer
    std::u16string question;
};

// The document's m_timeLastWrite and the question about it, as a small state machine:
//
//   Record(t) after every open, save and reload
//   OnActivate -> nothing, or the question with DF_RELOADING set
//   OnAnswer   -> DF_RELOADING cleared; Yes means reload (then Record the reloaded file's time)
//
// The new time is taken before the question is shown, so the activations that the message box itself
// causes, and every later one, stay quiet until the file changes again: at most one question per change,
// and No keeps the text without asking again.
class OutsideChangeWatch
{
public:
    void Record(std::optional<FileTime> lastWrite) noexcept { m_lastWrite = lastWrite; }
    [[nodiscard]] std::optional<FileTime> LastWrite() const noexcept { return m_lastWrite; }

    // `file` is the local file (the working copy of a remote document) and `current` its time now.
    // Nothing while DF_RELOADING is set (a reload or this question is running) or when the time can't
    // be read. Without a recorded time the current one is recorded silently: there is no earlier state
    // to compare with. Any other time than the recorded one counts as a change, an older one too: a file
    // restored from a backup keeps its old time and is as foreign to the editor's text as a newer one.
    [[nodiscard]] OutsideChangeCheck OnActivate(
        std::uint32_t& flags, const fs::path& file, std::optional<FileTime> current);
    // Clears DF_RELOADING; true when the answer was Yes and the document is to be reloaded.
    [[nodiscard]] bool OnAnswer(std::uint32_t& flags, bool yes) noexcept;

private:
    std::optional<FileTime> m_lastWrite;
};

// String 30538 with the file name.
[[nodiscard]] std::u16string OutsideChangeQuestion(const fs::path& file);

// Reload Now (30096): a local document when it has a file; a remote one when it has a local copy or
// is the placeholder of a workspace file that failed to load.
[[nodiscard]] bool IsReloadEnabled(const DocumentPath& path, std::uint32_t flags) noexcept;

} // namespace nw::documents
