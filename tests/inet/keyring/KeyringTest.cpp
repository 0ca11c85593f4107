// FTP passwords in a real desktop keyring (run by run.sh inside a private session bus with an
// unlocked gnome-keyring).
#include "inet/transfer/Keyring.h"
#include "inet/core/FtpServer.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

TEST(DesktopKeyring, StoresFindsAndRemovesByAccountAndServer)
{
    auto keyring = MakeDesktopKeyring();
    // Every later step needs a reachable keyring; the message names the script that provides one.
    ASSERT_TRUE(keyring->Available()) << "no keyring: run through tests/inet/keyring/run.sh";
    ASSERT_TRUE(keyring->Store(u"Mý Site", u"ftp.example.com", u"pä ss€"));
    // Same account, second server: entries are keyed by both, so this must not replace the first
    // one.
    ASSERT_TRUE(keyring->Store(u"Mý Site", u"other.example.com", u"second"));
    EXPECT_EQ(keyring->Find(u"Mý Site", u"ftp.example.com"), u"pä ss€");
    EXPECT_EQ(keyring->Find(u"Mý Site", u"other.example.com"), u"second");
    EXPECT_FALSE(keyring->Find(u"Nobody", u"ftp.example.com"));
    // Removing one server's entry must leave the other server of the same account in place.
    keyring->Remove(u"Mý Site", u"ftp.example.com");
    EXPECT_FALSE(keyring->Find(u"Mý Site", u"ftp.example.com"));
    EXPECT_EQ(keyring->Find(u"Mý Site", u"other.example.com"), u"second");
}

TEST(DesktopKeyring, SavedAccountsKeepTheirPasswordOnlyInTheKeyring)
{
    auto keyring = MakeDesktopKeyring();
    ASSERT_TRUE(keyring->Available());
    MemorySettingsStore settings;
    CFTPServerColl accounts;
    accounts.AddServer(u"Site", u"h.example", u"alice", u"top secret", u"/");
    ASSERT_TRUE(accounts.Save(settings, *keyring, nullptr));
    const auto blob = Read(settings, kAccountsKey);
    const std::string bytes(blob.begin(), blob.end());
    const auto image = XorByOffsetCopy(blob);
    const std::string plain(image.begin(), image.end());
    for (const auto& text : { bytes, plain })
        EXPECT_EQ(text.find("t\0o\0p", 0, 5), std::string::npos);
    CFTPServerColl loaded;
    // The password can only come back from the keyring, since the settings hold none.
    ASSERT_TRUE(loaded.Load(settings, *keyring, nullptr));
    EXPECT_EQ(loaded.At(0)->m_strPassword, u"top secret");
}

} // namespace
} // namespace nw::inet
