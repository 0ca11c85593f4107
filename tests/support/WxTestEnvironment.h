// Starts wx once per GUI test program (under Xvfb) and turns wx assertions into test failures.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace nw::test
{

class TestApp : public wxApp
{
public:
    // A failed wx assertion would open a modal box and hang a headless run: report and fail instead.
    void OnAssertFailure(
        const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg) override
    {
        ADD_FAILURE() << "wx assertion: " << wxString(cond) << " " << wxString(msg) << " at "
                      << wxString(file) << ":" << line << " in " << wxString(func);
    }
};

class WxEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        int argc = 1;
        static char name[] = "gui-test";
        char* argv[] = { name, nullptr };
        // Many test programs start at once under one virtual display; a refused connection is retried.
        for (int attempt = 0; attempt < 10 && !m_started; ++attempt) {
            wxApp::SetInstance(new TestApp);
            m_started = wxEntryStart(argc, argv);
            if (!m_started) wxMilliSleep(200);
        }
        ASSERT_TRUE(m_started) << "no display: run under xvfb-run";
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override
    {
        if (!m_started) return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

private:
    bool m_started = false;
};

// Include once per test program, in one file.
inline testing::Environment* const kWxEnvironment = testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace nw::test
