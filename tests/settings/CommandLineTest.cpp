#include <gtest/gtest.h>

#include <QTemporaryFile>

#include "settings/CommandLine.h"

using namespace telmara;

namespace {

// Records the steps in one line each: "open <path>", "save <path>", "close".
class RecordingHost : public CommandLineHost {
public:
    void openFile(const QString& path, bool quiet) override
    {
        steps << QStringLiteral("open ") + path;
        EXPECT_TRUE(quiet);
    }
    void saveFile(const QString& path) override { steps << QStringLiteral("save ") + path; }
    void close() override { steps << QStringLiteral("close"); }

    QStringList steps;
};

QStringList run(const QStringList& parameters, bool* closed = nullptr)
{
    RecordingHost host;
    const bool c = ProcessCommandLine(parameters, host);
    if (closed) *closed = c;
    return host.steps;
}

}  // namespace

TEST(CommandLine, SwitchSyntax)
{
    const struct {
        const char* parameter;
        const char* name;  // null: not a switch
        const char* value;
    } cases[] = {
        {"-openfile:a.kcf", "openfile", "a.kcf"},
        {"/SaveFile=b.xml", "SaveFile", "b.xml"},
        {"-openfile:C:\\dir\\c.kcf", "openfile", "C:\\dir\\c.kcf"},  // split at the first ":"
        {"-savefile=x=y", "savefile", "x=y"},
        {"-close", "close", ""},
        {"-openfile:", nullptr, nullptr},  // a separator needs a value
        {"-", nullptr, nullptr},
        {"-:value", nullptr, nullptr},
        {"openfile:a.kcf", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLineSwitch(QString::fromUtf8(c.parameter));
        ASSERT_EQ(parsed.has_value(), c.name != nullptr) << c.parameter;
        if (!parsed) continue;
        EXPECT_EQ(parsed->name, QString::fromUtf8(c.name)) << c.parameter;
        EXPECT_EQ(parsed->value, QString::fromUtf8(c.value)) << c.parameter;
    }
}

TEST(CommandLine, RunsSwitchesInOrderAndStopsAtClose)
{
    bool closed = false;
    EXPECT_EQ(run({QStringLiteral("-OPENFILE:in.kcf"), QStringLiteral("/savefile=out.xml"),
                   QStringLiteral("-Close"), QStringLiteral("-savefile:late.kcf")},
                  &closed),
              (QStringList{QStringLiteral("open in.kcf"), QStringLiteral("save out.xml"),
                           QStringLiteral("close")}));
    EXPECT_TRUE(closed);

    // Unknown switches and switches without their value are passed over.
    EXPECT_EQ(run({QStringLiteral("-verbose"), QStringLiteral("-openfile"),
                   QStringLiteral("-savefile:x.kcf")},
                  &closed),
              QStringList{QStringLiteral("save x.kcf")});
    EXPECT_FALSE(closed);
}

TEST(CommandLine, LoneExistingFileIsOpened)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // An absolute path also parses as a "/" switch with an unknown name.
    EXPECT_EQ(run({file.fileName()}), QStringList{QStringLiteral("open ") + file.fileName()});
    EXPECT_TRUE(run({file.fileName() + QStringLiteral(".absent")}).isEmpty());
    // Only when it is the only parameter.
    EXPECT_EQ(run({file.fileName(), QStringLiteral("-close")}),
              QStringList{QStringLiteral("close")});
}
