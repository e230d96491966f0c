/*
 * Runs the tool through runTool and checks its command-line contract: help for the whole tool and
 * for each command, exit code 2 with a message and the usage on misuse, and "--" ending the
 * options. Help goes to standard output with exit 0, while misuse writes only to standard error.
 */
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

TEST(ToolCli, GeneralHelpListsEveryCommand)
{
    const ToolRun run = runTool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err;
    // Each entry is the usage form of one command, so a command dropped from the general help, or
    // shown with other arguments, fails here.
    for (const char *command :
         {"unpack PACKAGE FOLDER", "pack PACKAGE FILE...", "inspect FOLDER [--json]",
          "check FOLDER [--json]", "template dump FILE [--json]",
          "template convert IN OUT [--binary|--text]"})
        EXPECT_TRUE(run.out.contains(command)) << command;
}

TEST(ToolCli, EachCommandHasHelp)
{
    const QList<QStringList> commands = {{"unpack"},           {"pack"},
                                         {"inspect"},          {"check"},
                                         {"template", "dump"}, {"template", "convert"}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // --help wins over missing or wrong arguments.
        const ToolRun run = runTool(command + QStringList{"--help"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err;
        // The trailing space requires the command's arguments to follow on the same line, e.g.
        // "Usage: vorn-layout-tool template dump " before FILE.
        EXPECT_TRUE(run.outText().startsWith("Usage: vorn-layout-tool " + command.join(' ') + ' '))
            << run.out;
        // More than two line breaks means the help has a description after the usage line, not the
        // usage alone.
        EXPECT_GT(run.out.count('\n'), 2) << "no description: " << run.out;
    }
}

TEST(ToolCli, MisuseExitsTwoWithTheUsage)
{
    struct Case
    {
        QStringList args;
        const char *usage; // the usage line that must follow the message
    };
    // The cases cover no command, an unknown command, a group without a subcommand or with an
    // unknown one, too few or too many arguments, an unknown option and two options that exclude
    // each other; a bare or unknown group shows the group's usage.
    const QList<Case> cases = {
        {{}, "Usage: vorn-layout-tool COMMAND"},
        {{"frobnicate"}, "Usage: vorn-layout-tool COMMAND"},
        {{"template"}, "template dump FILE"},
        {{"template", "print", "x"}, "template convert IN OUT"},
        {{"unpack", "p.7z"}, "Usage: vorn-layout-tool unpack PACKAGE FOLDER"},
        {{"pack", "p.7z"}, "Usage: vorn-layout-tool pack PACKAGE FILE..."},
        {{"inspect"}, "Usage: vorn-layout-tool inspect FOLDER"},
        {{"inspect", "a", "b"}, "Usage: vorn-layout-tool inspect FOLDER"},
        {{"check", "a", "--verbose"}, "Usage: vorn-layout-tool check FOLDER"},
        {{"template", "dump", "f", "--text"}, "Usage: vorn-layout-tool template dump FILE"},
        {{"template", "convert", "a", "b", "--binary", "--text"},
         "Usage: vorn-layout-tool template convert IN OUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out;
        EXPECT_TRUE(run.err.startsWith("vorn-layout-tool: ")) << run.err;
        EXPECT_TRUE(run.err.contains(c.usage)) << run.err;
    }
}

TEST(ToolCli, DoubleDashEndsTheOptions)
{
    // After "--", "--json" is the folder argument, not the option.
    const ToolRun run = runTool({"inspect", "--", "--json"});
    // Exit 1, not 2: the arguments are valid use, and the failure comes from the folder named
    // "--json" not existing.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(run.err.contains("folder not found: --json")) << run.err;
}

} // namespace
