// One template converted in memory, again and again: the counterpart of
// fpc_convert.pas for convert-bench.sh.
//   template_convert FILE text|binary COUNT [tree]
//       converts COUNT times, prints the time per conversion and the size;
//       `tree` reads the tree and writes it with the read-back check instead
//       (the way before the one-pass conversion)
//   template_convert --make DIR              writes dense.rtm/.txt and memos.rtm/.txt
#include "report/SampleTemplates.h"
#include "report/StreamIO.h"

#include "platform/Error.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace report;

namespace {

bool save(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int make(const QString &dir)
{
    const ReportLayout dense = generateComponentLayout(60000);
    const ReportLayout memos = generateComponentLayout(5000, 60);
    const bool ok = save(dir + "/dense.rtm", dense.toBinary()) &&
                    save(dir + "/dense.txt", writeText(dense.root(), TextForm::Standard)) &&
                    save(dir + "/memos.rtm", memos.toBinary()) &&
                    save(dir + "/memos.txt", writeText(memos.root(), TextForm::Standard));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0)
        return make(QString::fromLocal8Bit(argv[2]));
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "tree") == 0)) {
        std::fprintf(stderr, "usage: template_convert FILE text|binary COUNT [tree]\n"
                             "       template_convert --make DIR\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const StreamFormat to =
        std::strcmp(argv[2], "text") == 0 ? StreamFormat::Text : StreamFormat::Binary;
    const int count = std::atoi(argv[3]);
    qsizetype size = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        for (int i = 0; i < count; ++i) {
            if (argc == 5)
                size = writeTemplate(*readStream(bytes), to, TextForm::Standard).size();
            else
                size = convertStream(bytes, to, TextForm::Standard).size();
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("%.3f ms %lld bytes\n", double(timer.nsecsElapsed()) / 1e6 / count,
                static_cast<long long>(size));
    return 0;
}
