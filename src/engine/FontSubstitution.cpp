/*
 * Maps a font family named in a template to one that can be drawn on this machine, and records
 * which names were replaced. resolveFamily caches results per case-folded name under a mutex and
 * calls lookUp on a miss. FontUseRecorder objects form a per-thread stack through t_recorder: each
 * constructor pushes and each destructor pops, so recorders must be destroyed in reverse order of
 * creation. note adds a replacement to the recorder it is called on and to every recorder below
 * it, and notice turns the recorded replacements into a translated message.
 */
#include "engine/FontSubstitution.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>

namespace engine {

namespace {

// Debian packages: fonts-liberation (Liberation Sans, Sans Narrow, Serif,
// Mono), fonts-crosextra-carlito, fonts-crosextra-caladea,
// fonts-tlwg-kinnari-ttf, fonts-wqy-microhei.
constexpr FontStandIn kStandIns[] = {
    {u"Arial", u"Liberation Sans", 0, true},
    {u"Arial Narrow", u"Liberation Sans Narrow", 0, true},
    {u"Times New Roman", u"Liberation Serif", 0, true},
    {u"Courier New", u"Liberation Mono", 0, true},
    {u"Calibri", u"Carlito", 0, true},
    {u"Cambria", u"Caladea", 0, true},
    // No free face has these widths: the nearest weight and style.
    {u"Arial Black", u"Liberation Sans", QFont::Bold, false},
    {u"MS Sans Serif", u"Liberation Sans", 0, false},
    {u"Microsoft Sans Serif", u"Liberation Sans", 0, false},
    // Thai: a serif Thai face, as Angsana is.
    {u"AngsanaUPC", u"Kinnari", 0, false},
    {u"Angsana New", u"Kinnari", 0, false},
    // Chinese (SimSun, also under its Chinese names): a face with the glyphs.
    {u"SimSun", u"WenQuanYi Micro Hei", 0, false},
    {u"NSimSun", u"WenQuanYi Micro Hei", 0, false},
    {u"\u5b8b\u4f53", u"WenQuanYi Micro Hei", 0, false},
    {u"\u65b0\u5b8b\u4f53", u"WenQuanYi Micro Hei", 0, false},
};

// The top of this thread's recorder stack, so recorders never see fonts resolved on another
// thread.
thread_local FontUseRecorder *t_recorder = nullptr;

ResolvedFamily lookUp(const QString &name)
{
#ifdef Q_OS_WIN
    // The fonts as named; a stand-in only where the machine lacks one (Wine).
    if (QFontDatabase::hasFamily(name))
        return {name, std::nullopt, false, true};
#endif
    for (const FontStandIn &row : kStandIns) {
        if (name.compare(QStringView(row.windowsName), Qt::CaseInsensitive) != 0)
            continue;
        const QString family = QString::fromUtf16(row.family);
        if (!QFontDatabase::hasFamily(family))
            break; // not installed: as any other name
        std::optional<QFont::Weight> weight;
        if (row.weight)
            weight = QFont::Weight(row.weight);
        return {family, weight, true, row.sameWidths};
    }
    if (QFontDatabase::hasFamily(name))
        return {name, std::nullopt, false, true};
    const QString given = QFontInfo(QFont(name)).family();
    return {given, std::nullopt, given.compare(name, Qt::CaseInsensitive) != 0, false};
}

} // namespace

std::span<const FontStandIn> fontStandIns()
{
    return kStandIns;
}

ResolvedFamily resolveFamily(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, ResolvedFamily> cache;
    // lookUp runs outside the lock, so two threads missing the same name may both resolve it, and
    // the later insert overwrites the earlier one.
    const QString key = name.toCaseFolded();
    {
        QMutexLocker lock(&mutex);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    const ResolvedFamily resolved = lookUp(name);
    QMutexLocker lock(&mutex);
    cache.insert(key, resolved);
    return resolved;
}

FontUseRecorder::FontUseRecorder() : m_previous(t_recorder)
{
    t_recorder = this;
}

FontUseRecorder::~FontUseRecorder()
{
    t_recorder = m_previous;
}

void FontUseRecorder::note(const QString &name, const ResolvedFamily &resolved)
{
    // Names that were not replaced are ignored; entries are keyed by the case-folded name, so
    // differently cased spellings of one font share an entry.
    if (!resolved.replaced)
        return;
    for (FontUseRecorder *r = this; r; r = r->m_previous)
        r->m_replaced.insert(name.toCaseFolded(), {name, resolved});
}

QString FontUseRecorder::notice(bool sameWidths) const
{
    QStringList listed;
    for (const auto &[name, resolved] : m_replaced) {
        if (resolved.sameWidths != sameWidths)
            continue;
        QString face = resolved.family;
        if (resolved.weight == QFont::Bold)
            face = QCoreApplication::translate("engine", "%1 Bold").arg(face);
        listed << QCoreApplication::translate("engine", "%1 by %2").arg(name, face);
    }
    if (listed.isEmpty())
        return {};
    const QString list = listed.join(QStringLiteral(", "));
    if (sameWidths)
        return QCoreApplication::translate(
                   "engine", "Fonts not installed here, drawn with faces of the same widths: %1.")
            .arg(list);
    return QCoreApplication::translate("engine",
                                       "Fonts not installed here, drawn with other faces (text may "
                                       "take more or less room than on Windows): %1.")
        .arg(list);
}

FontUseRecorder *currentFontUseRecorder()
{
    return t_recorder;
}

} // namespace engine
