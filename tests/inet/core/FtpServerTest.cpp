// The account record, the list, and the stored form under "FTP Client"/"Accounts".
#include "inet/core/FtpServer.h"

#include "support/ScriptedAsk.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

// Tests the account record CFTPServer, its list CFTPServerColl, the binary accounts image they
// encode to and decode from, and how Save and Load place that image, the passwords and the secure
// option in a settings store and a credential store. Hex turns spaced hexadecimal text into bytes
// so golden images can be written inline, and ImageWithSchema writes an image by hand through
// ArchiveWriter to reach schema numbers and shapes the encoder does not produce. Damaged or newer
// images must fail with an error text and an empty list, and a stored image that cannot be read is
// set aside under a second key so that a later Save keeps it.
Bytes Hex(std::string_view text)
{
    Bytes out;
    // Takes two hex digits per byte and steps over blanks; the i + 1 bound stops before a lone
    // trailing digit instead of reading past the end.
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // Base 16 turns each pair into one byte value, for example FF into 255.
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

// A one-account list with name A, host h and all other texts empty; the two golden images below
// belong to exactly this list.
CFTPServerColl OneAccount()
{
    CFTPServerColl c;
    c.AddServer(u"A", u"h", u"", u"", u"");
    return c;
}

// The encoder's exact output for OneAccount, compared byte for byte, so any change in field order,
// defaults or text encoding shows up here.
constexpr std::string_view kOneAccountImage
    = "01 00 FF FF 09 42 0A 00 43 46 54 50 53 65 72 76 65 72 FF FE FF 01 41 00 FF FE FF 01 68 00 FF FE FF 00 "
      "FF FE FF 00 FF FE FF 00 FF FE FF 00 15 00 00 00 00 80 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 "
      "00 00";
// The same account as Save stores it in settings, after the transform undone elsewhere in this
// file by XorByOffsetCopy.
constexpr std::string_view kOneAccountStored
    = "01 01 FD FC 0D 47 0C 07 4B 4F 5E 5B 5F 68 7C 79 75 63 ED ED EB 14 57 17 E7 E7 E5 1A 74 1D E1 E1 DF 21 "
      "DD DD DB 25 D9 D9 D7 29 D5 D5 D3 2D 3B 2F 30 31 32 B3 34 35 36 37 38 39 3B 3B 3C 3D 3E 3F 40 41 42 43 "
      "44 45";

TEST(AccountsImage, GoldenBytesOfOneAccount)
{
    EXPECT_EQ(EncodeAccountsImage(OneAccount()), Hex(kOneAccountImage));
    // An empty list still encodes to two bytes rather than to nothing.
    EXPECT_EQ(EncodeAccountsImage(CFTPServerColl {}), Hex("00 00"));
}

TEST(AccountsImage, SecondAccountRefersToTheClassRecord)
{
    auto c = OneAccount();
    c.AddServer(u"B", u"h", u"", u"", u"");
    const auto image = EncodeAccountsImage(c);
    ASSERT_GT(image.size(), 72u);
    EXPECT_EQ(image[0], 2);
    EXPECT_EQ(image[70], 0x01);
    EXPECT_EQ(image[71], 0x80);
}

TEST(AccountsImage, StoredFormIsXoredByOffset)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    auto c = OneAccount();
    ASSERT_TRUE(c.Save(settings, keyring, nullptr));
    // The whole value under kAccountsKey is compared, so Save must store exactly the transformed
    // image there and nothing more.
    EXPECT_EQ(Read(settings, kAccountsKey), Hex(kOneAccountStored));
}

TEST(AccountsImage, EveryFieldRoundTripsIncludingLongTexts)
{
    CFTPServerColl c;
    // Non-ASCII letters in the name and password, a 300-character folder and a 255-character name
    // check that long and wide texts survive, and the numeric fields get values that SameSettings
    // must find again after decoding.
    auto a = std::make_shared<CFTPServer>(u"Mý Site", u"ftp.example.com", u"alice", u"pä ss€", u"/www");
    a->m_strLocalFolder = std::u16string(300, u'x');
    a->m_nPort = 2121;
    a->m_dwBlockSize = 8192;
    a->m_bPassive = 1;
    a->m_nTransferType = 0;
    a->m_bRemoteDirAsRoot = 1;
    a->m_nPromptLocalExists = 2;
    c.Append(a);
    c.AddServer(std::u16string(255, u'n'), u"s", u"", u"", u"");
    CFTPServerColl back;
    std::u16string error;
    ASSERT_TRUE(DecodeAccountsImage(EncodeAccountsImage(c), back, error))
        << std::string(error.begin(), error.end());
    ASSERT_EQ(back.GetSize(), 2u);
    EXPECT_TRUE(back.At(0)->SameSettings(*a));
    EXPECT_EQ(back.At(1)->m_strName.size(), 255u);
}

// A class record naming schema 1, 2 or a newer one, then the account's body.
Bytes ImageWithSchema(std::uint16_t schema, int numbers)
{
    ArchiveWriter w;
    // Writes the count, a class record with the given schema and the ten-character class name,
    // then the account's six texts and the requested number of numbers.
    w.WriteCount(1);
    w.WriteWord(0xFFFF);
    w.WriteWord(schema);
    w.WriteWord(10);
    for (char ch : std::string_view("CFTPServer"))
        w.WriteByte(static_cast<std::uint8_t>(ch));
    // The texts are the name, the host and four empty ones; the name "old" is what the
    // back-reference test looks for.
    for (auto text : { u"old", u"h", u"", u"", u"", u"" })
        w.WriteString(text);
    // The first number is 21 and every later one is 1, so a decoded account shows 1 in each
    // optional field it read and 0 in each field the schema left out.
    for (int i = 0; i < numbers; ++i)
        w.WriteDWord(i == 0 ? 21 : 1);
    return w.TakeBytes();
}

// Schema, how many numbers the body carries, whether decoding succeeds, and the two optional
// fields expected afterwards.
struct SchemaCase {
    std::uint16_t schema;
    int numbers;
    bool loads;
    std::int32_t remoteAsRoot;
    std::int32_t prompt;
};

class SchemaRules : public testing::TestWithParam<SchemaCase>
{
};

TEST_P(SchemaRules, OptionalNumbersFollowTheSchema)
{
    const auto& p = GetParam();
    CFTPServerColl c;
    std::u16string error;
    EXPECT_EQ(DecodeAccountsImage(ImageWithSchema(p.schema, p.numbers), c, error), p.loads);
    // A refused image leaves the list empty rather than partly filled.
    if (!p.loads) {
        EXPECT_TRUE(c.IsEmpty());
        return;
    }
    ASSERT_EQ(c.GetSize(), 1u);
    EXPECT_EQ(c.At(0)->m_bRemoteDirAsRoot, p.remoteAsRoot);
    EXPECT_EQ(c.At(0)->m_nPromptLocalExists, p.prompt);
}

// Schema 1 with four numbers leaves both optional fields at 0, schema 2 adds the remote-as-root
// flag, 0x4209 adds the prompt as well, and 0x420A, one above it, is refused.
INSTANTIATE_TEST_SUITE_P(Accounts, SchemaRules,
    testing::Values(SchemaCase { 1, 4, true, 0, 0 }, // the oldest images have four numbers
        SchemaCase { 2, 5, true, 1, 0 }, SchemaCase { 0x4209, 6, true, 1, 1 },
        SchemaCase { 0x420A, 6, false, 0, 0 })); // written by a newer version: refused

// A second entry that refers back to the first account (object index 2, after the class record) is
// an account of its own: editing one does not edit the other, and the image written from the list
// reads back. Keeping the shared object wrote a two-byte reference that the next load refused.
TEST(AccountsImage, AnEntryReferringBackBecomesAnAccountOfItsOwn)
{
    Bytes image = ImageWithSchema(0x4209, 6);
    // The count becomes 2, and the appended bytes 02 00 form the back reference described above.
    image[0] = 2;
    image.push_back(0x02);
    image.push_back(0x00);
    image.resize(image.size() + 48, 0); // room the count check asks for
    CFTPServerColl c;
    std::u16string error;
    ASSERT_TRUE(DecodeAccountsImage(image, c, error));
    ASSERT_EQ(c.GetSize(), 2u);
    // The two entries must be distinct objects, and the image encoded from them must decode again
    // into two accounts.
    EXPECT_NE(c.At(0).get(), c.At(1).get());
    EXPECT_EQ(c.At(1)->m_strName, u"old");
    CFTPServerColl back;
    ASSERT_TRUE(DecodeAccountsImage(EncodeAccountsImage(c), back, error));
    EXPECT_EQ(back.GetSize(), 2u);
}

// A named damaged image; the generator at the end of the instantiation turns the name into the
// test's suffix.
struct DamageCase {
    const char* name;
    Bytes image;
};

class DamagedImages : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedImages, FailCleanlyWithAnEmptyList)
{
    // The list starts with one account, to show that a failed decode clears it instead of keeping
    // the old entries.
    CFTPServerColl c = OneAccount();
    std::u16string error;
    EXPECT_FALSE(DecodeAccountsImage(GetParam().image, c, error));
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_FALSE(error.empty());
}

// Cuts the last three bytes, so decoding must notice that the image ends too soon.
Bytes Truncated()
{
    auto b = Hex(kOneAccountImage);
    b.resize(b.size() - 3);
    return b;
}

// Overwrites one byte inside the class name, so the class record no longer names the expected
// class.
Bytes WrongClass()
{
    auto b = Hex(kOneAccountImage);
    b[8] = 'X';
    return b;
}

INSTANTIATE_TEST_SUITE_P(Accounts, DamagedImages,
    testing::Values(DamageCase { "truncated", Truncated() }, DamageCase { "null_tag", Hex("01 00 00 00") },
        DamageCase { "wrong_class", WrongClass() }, DamageCase { "huge_count", Hex("FF FF FF FF FF 7F") },
        DamageCase { "object_reference", Hex("01 00 01 00") }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AccountsStore, MissingEntryLeavesTheListAsItIsWithoutAMessage)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    testsupport::ScriptedAsk ask;
    auto c = OneAccount();
    // With nothing stored, Load returns false, keeps the current list and asks nothing, so a first
    // run stays quiet.
    EXPECT_FALSE(c.Load(settings, keyring, &ask));
    EXPECT_EQ(c.GetSize(), 1u);
    EXPECT_TRUE(ask.asked.empty());
}

TEST(AccountsStore, UnreadableEntryIsKeptAsideAndTheNextSaveDoesNotLoseIt)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    testsupport::ScriptedAsk ask;
    // Stores a newer-schema image in the transformed form that Save writes, so Load gets past
    // reading the value and fails only on the schema.
    auto newer = XorByOffsetCopy(ImageWithSchema(0x420A, 6));
    Write(settings, kAccountsKey, newer);
    CFTPServerColl c;
    EXPECT_FALSE(c.Load(settings, keyring, &ask));
    EXPECT_TRUE(c.IsEmpty());
    ASSERT_EQ(ask.asked.size(), 1u);
    // rfind at position 0 tests that the message starts with the class and method prefix built as
    // in ReportClassErrorText, and it is shown with the error icon.
    EXPECT_EQ(ask.asked[0].text.rfind(u"CFTPServerColl::Load:\r\n", 0), 0u);
    EXPECT_EQ(ask.asked[0].icon, AskIcon::Error);
    c.AddServer(u"new", u"h", u"", u"", u"");
    // Saving after the failed load keeps the unreadable image, byte for byte, under
    // kUnreadableKey, so the newer data survives the new list.
    ASSERT_TRUE(c.Save(settings, keyring, &ask));
    EXPECT_EQ(Read(settings, kUnreadableKey), newer);
    // A second failure later does not replace the first copy.
    Write(settings, kAccountsKey, Hex("01"));
    CFTPServerColl again;
    EXPECT_FALSE(again.Load(settings, keyring, nullptr));
    EXPECT_EQ(Read(settings, kUnreadableKey), newer);
}

TEST(AccountsStore, PasswordsGoToTheKeyringAndTheBlobFieldStaysEmpty)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    CFTPServerColl c;
    c.AddServer(u"Site", u"ftp.example.com", u"alice", u"pä ss€", u"/");
    ASSERT_TRUE(c.Save(settings, keyring, nullptr));
    // The keyring entry is keyed by account name and host, and the blob decoded after undoing the
    // transform holds an empty password field.
    EXPECT_EQ(keyring.Find(u"Site", u"ftp.example.com"), u"pä ss€");
    CFTPServerColl raw;
    std::u16string error;
    ASSERT_TRUE(DecodeAccountsImage(XorByOffsetCopy(Read(settings, kAccountsKey)), raw, error));
    EXPECT_TRUE(raw.At(0)->m_strPassword.empty());
    CFTPServerColl loaded;
    ASSERT_TRUE(loaded.Load(settings, keyring, nullptr));
    EXPECT_EQ(loaded.At(0)->m_strPassword, u"pä ss€");
}

TEST(AccountsStore, AnOldBlobPasswordMovesToTheKeyringOnTheNextSave)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    CFTPServerColl old;
    old.AddServer(u"Site", u"h", u"bob", u"secret", u"");
    Write(settings, kAccountsKey, XorByOffsetCopy(EncodeAccountsImage(old)));
    CFTPServerColl c;
    // An image with the password inside still loads it; the next Save moves it into the keyring
    // and blanks it in the blob.
    ASSERT_TRUE(c.Load(settings, keyring, nullptr));
    EXPECT_EQ(c.At(0)->m_strPassword, u"secret");
    ASSERT_TRUE(c.Save(settings, keyring, nullptr));
    EXPECT_EQ(keyring.Find(u"Site", u"h"), u"secret");
    CFTPServerColl raw;
    std::u16string error;
    ASSERT_TRUE(DecodeAccountsImage(XorByOffsetCopy(Read(settings, kAccountsKey)), raw, error));
    EXPECT_TRUE(raw.At(0)->m_strPassword.empty());
}

TEST(AccountsStore, WithoutAKeyringPasswordsLiveForTheRunOnly)
{
    // SessionPasswords is one shared instance, so it is cleared before and after to keep passwords
    // from passing between tests.
    SessionPasswords::Instance().Clear();
    MemorySettingsStore settings;
    // Built with false, this store stands for a missing keyring: the loaded account has no
    // password, but one typed in this run is still known.
    MemoryCredentialStore none(false);
    CFTPServerColl c;
    c.AddServer(u"Site", u"h", u"bob", u"secret", u"");
    ASSERT_TRUE(c.Save(settings, none, nullptr));
    CFTPServerColl loaded;
    ASSERT_TRUE(loaded.Load(settings, none, nullptr));
    EXPECT_TRUE(loaded.At(0)->m_strPassword.empty());
    EXPECT_EQ(KnownPassword(*loaded.At(0), &none), u"secret"); // typed during this run
    SessionPasswords::Instance().Clear();
    EXPECT_FALSE(KnownPassword(*loaded.At(0), &none)); // the next run asks again
}

TEST(AccountsStore, RenamedAccountLeavesNoPasswordBehindInTheKeyring)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    CFTPServerColl c;
    c.AddServer(u"Old", u"h", u"bob", u"pw", u"");
    ASSERT_TRUE(c.Save(settings, keyring, nullptr));
    c.At(0)->m_strName = u"New";
    // Saving after the rename removes the entry under the old name and host, leaving exactly one
    // keyring entry.
    ASSERT_TRUE(c.Save(settings, keyring, nullptr));
    EXPECT_FALSE(keyring.Find(u"Old", u"h"));
    EXPECT_EQ(keyring.Find(u"New", u"h"), u"pw");
    EXPECT_EQ(keyring.Size(), 1u);
}

TEST(AccountsStore, SecureOptionIsStoredOutsideTheAccountsBlob)
{
    MemorySettingsStore settings;
    MemoryCredentialStore keyring;
    auto c = OneAccount();
    c.At(0)->m_bSecure = true;
    ASSERT_TRUE(c.Save(settings, keyring, nullptr));
    EXPECT_EQ(Read(settings, kAccountsKey), Hex(kOneAccountStored)); // older readers see the same bytes
    CFTPServerColl loaded;
    // The flag comes back on load although the blob bytes are unchanged, so it is read from
    // somewhere other than the accounts blob.
    ASSERT_TRUE(loaded.Load(settings, keyring, nullptr));
    EXPECT_TRUE(loaded.At(0)->m_bSecure);
}

TEST(Accounts, FindByNameIgnoresLetterCase)
{
    CFTPServerColl c;
    c.AddServer(u"MySite", u"h", u"", u"", u"");
    // FindByName ignores letter case, hands out the same shared account that At returns, and gives
    // nullptr when no name matches.
    EXPECT_EQ(c.FindByName(u"mysite"), c.At(0));
    EXPECT_EQ(c.FindByName(u"other"), nullptr);
}

TEST(Accounts, AccountsHandedOutStayValidAfterTheListIsReplaced)
{
    CFTPServerColl c = OneAccount();
    const auto lent = c.FindByName(u"A");
    CFTPServerColl other;
    other.AddServer(u"B", u"x", u"", u"", u"");
    // Assignment copies each account into new objects, so the account lent out earlier still reads
    // A and the two lists share no entries.
    c = other;
    EXPECT_EQ(lent->m_strName, u"A");
    EXPECT_EQ(c.At(0)->m_strName, u"B");
    EXPECT_NE(c.At(0), other.At(0)); // copies, not shared
}

TEST(Accounts, DefaultsAndCopies)
{
    CFTPServer a;
    EXPECT_EQ(a.m_nPort, 21);
    EXPECT_EQ(a.m_dwBlockSize, 32768u);
    EXPECT_EQ(a.m_nTransferType, 1);
    a.m_strLastError = u"x";
    const CFTPServer copy(a);
    EXPECT_TRUE(copy.SameSettings(a));
    // A copy keeps every setting but not the last error text, which starts empty.
    EXPECT_TRUE(copy.m_strLastError.empty());
}

TEST(Accounts, ReportClassErrorText)
{
    EXPECT_EQ(ReportClassErrorText(u"CFTPServerColl", u"Load", u"bad"), u"CFTPServerColl::Load:\r\nbad");
    // An empty method name drops the :: part, and the message always follows a CR LF.
    EXPECT_EQ(ReportClassErrorText(u"CFTPServer", u"", u"bad"), u"CFTPServer:\r\nbad");
}

TEST(Accounts, EffectivePrompt)
{
    // The prompt setting 0 never prompts, 1 always prompts, and 2 follows the second argument.
    EXPECT_FALSE(EffectivePrompt(0, true));
    EXPECT_TRUE(EffectivePrompt(1, false));
    EXPECT_TRUE(EffectivePrompt(2, true));
    EXPECT_FALSE(EffectivePrompt(2, false));
}

} // namespace
} // namespace nw::inet
