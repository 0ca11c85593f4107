// Test helpers for the document core: a private folder per test, files in and out, scoped variables.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/TestFolders.h"

namespace nw::documents::test
{

using nw::testsupport::ScopedEnv;

namespace fs = std::filesystem;

using nw::testsupport::Put;
using nw::testsupport::ReadAll;

// A fresh folder per test; TMPDIR points into it, so the private temporary folder is the test's own.
class DocumentFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "nw-doc-XXXXXX").string();
        m_root = ::mkdtemp(templ.data());
        fs::create_directory(m_root / "tmp");
        m_tmpdir.emplace("TMPDIR", (m_root / "tmp").string());
    }
    void TearDown() override
    {
        m_tmpdir.reset();
        std::error_code ignored;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }
    [[nodiscard]] std::size_t EntryCount(const fs::path& folder) const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator {}));
    }
    fs::path m_root;

private:
    std::optional<ScopedEnv> m_tmpdir;
};

} // namespace nw::documents::test
