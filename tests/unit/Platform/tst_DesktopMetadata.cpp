// SPDX-FileCopyrightText: 2026 The Dugwise authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/DesktopMetadata.h"
#include "Platform/FileAttributes.h"
#include "support/LocalZone.h"
#include "support/SampleFiles.h"
#include "support/SampleHome.h"
#include "support/SampleStores.h"

#include <QTest>

#include <sys/xattr.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using namespace dugwise;
using namespace dugwise::test;

namespace {

const Instant kNow = at(u"2026-05-10T12:00:00Z"_s);

constexpr auto kNoAttributes = "the temporary folder's file system takes no attributes of users";

} // namespace

class TstDesktopMetadata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<SampleHome>();
        m_reader = desktopMetadataReader(m_home->platform.folders, Clock(kNow));
        m_file = m_home->path(u"Downloads/Größe 50%.pdf"_s);
        writeFile(m_file, "12345");
    }

    void knowsNothingOfAPlainFile()
    {
        const MetadataItem item = read();
        QCOMPARE(item.contentType, u"application/pdf"_s);
        QVERIFY(!item.lastUsedDate && item.downloadedDate.isEmpty() && item.whereFroms.isEmpty());
        QVERIFY(!m_reader->read(nullptr, {})->item(u"/gone/without extension"_s)->contentType);
        QVERIFY(describeMetadataStores(m_home->platform.folders).isEmpty());
    }

    void readsAttributes_data()
    {
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<QByteArray>("referrer");
        QTest::addColumn<QStringList>("whereFroms");
        const auto row = [](const char *name, auto origin, auto referrer, QStringList expected) {
            QTest::newRow(name) << QByteArray(origin) << QByteArray(referrer) << expected;
        };
        const QString a = u"https://a.example/f.pdf?x=ü"_s;
        row("both",
            "https://a.example/f.pdf?x=ü",
            "https://b.example",
            {a, u"https://b.example"_s});
        row("origin", "https://a.example/f.pdf?x=ü", "", {a});
        row("referrer alone", "", "https://b.example", {});
        row("bad referrer", "https://a.example/f.pdf?x=ü", "\xff", {a});
        row("invalid UTF-8", "https://a.example/\xe9", "", {});
        row("credentials", "ftp://me:secret@a.example/f", "", {u"ftp://a.example/f"_s});
        row("data", "data:text/plain,x", "", {});
        row("huge", "https://a.example/" + QByteArray(40'000, 'x'), "", {});
    }
    void readsAttributes()
    {
        QFETCH(QByteArray, origin);
        QFETCH(QByteArray, referrer);
        if (!setAttribute("user.xdg.origin.url", origin)
            || !setAttribute("user.xdg.referrer.url", referrer))
            QSKIP(kNoAttributes);
        const MetadataItem item = read();
        QTEST(item.whereFroms, "whereFroms");
        QCOMPARE(item.downloadedDate.isEmpty(), item.whereFroms.isEmpty());
        const auto attributes = fileAttributes(m_file);
        if (!item.whereFroms.isEmpty())
            QCOMPARE(item.downloadedDate.first(),
                     attributes->createdDate.value_or(attributes->modifiedDate));
    }

    void readsBrowsersThatRun()
    {
        const Instant end = at(u"2026-05-01T10:00:00.250Z"_s);
        const SampleDownload download{.path = m_file,
                                      .address = u"https://me:pw@a.example/f.pdf"_s,
                                      .end = end,
                                      .size = 5,
                                      .page = u"https://a.example/page"_s};
        const QStringList expected{u"https://a.example/f.pdf"_s, u"https://a.example/page"_s};
        {
            SampleFirefox firefox(path(u".mozilla/firefox/x.default"_s));
            firefox.add(download);
            const MetadataItem item = read();
            QCOMPARE(item.whereFroms, expected);
            QCOMPARE(item.downloadedDate, QList<Instant>{end});
            firefox.run("UPDATE moz_places SET url = 'https://new.example/'"); // in the log alone
            QCOMPARE(read().whereFroms.first(), u"https://new.example/"_s);
        }
        QVERIFY(QDir(path(u".mozilla"_s)).removeRecursively());
        SampleChromium chromium(path(u".config/google-chrome/Profile 2"_s));
        chromium.add(download);
        // A change under way: its journal lies beside it, and the database holds half of it.
        chromium.run("PRAGMA cache_size = 1; BEGIN; UPDATE downloads SET state = 4;"
                     "CREATE TABLE filler AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                     "SELECT x + 1 FROM n WHERE x < 2000) SELECT randomblob(100) FROM n");
        QVERIFY(QFileInfo(path(u".config/google-chrome/Profile 2/History-journal"_s)).size() > 512);
        const MetadataItem item = read();
        QCOMPARE(item.whereFroms, expected);
        QCOMPARE(item.downloadedDate, QList<Instant>{end});
        // Nothing of the private copies is left.
        QVERIFY(
            QDir(m_home->platform.folders.cache).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        QCOMPARE(QFile::permissions(m_home->platform.folders.cache).toInt() & 0x077, 0);
    }

    void takesTheRightRecord_data()
    {
        QTest::addColumn<QList<SampleDownload>>("firefox");
        QTest::addColumn<QList<SampleDownload>>("chromium");
        QTest::addColumn<QStringList>("whereFroms");
        QTest::addColumn<QString>("date");
        const auto row = [](const char *name,
                            const QList<SampleDownload> &firefox,
                            const QList<SampleDownload> &chromium,
                            const QStringList &whereFroms,
                            const QString &date = {}) {
            QTest::newRow(name) << firefox << chromium << whereFroms << date;
        };
        const QString day1 = u"2026-01-01T00:00:00Z"_s;
        const QString day2 = u"2026-01-02T00:00:00Z"_s;
        const auto one = [](SampleDownload download) { return QList{std::move(download)}; };
        const SampleDownload a{.address = u"http://a.example/"_s, .end = at(day1), .size = 5};
        const SampleDownload b{.address = u"http://b.example/"_s, .end = at(day2), .size = 5};
        const auto with = [](SampleDownload download, const auto &change) {
            change(download);
            return download;
        };
        const auto larger = with(b, [](auto &d) { d.size = 6; });
        const auto unfinished = with(b, [](auto &d) { d.state = 4; });
        const auto deleted = with(b, [](auto &d) { d.deleted = true; });
        const auto elsewhere = with(b, [](auto &d) { d.path = u"/elsewhere"_s; });
        const auto sizeless = with(a, [](auto &d) { d.size = 0; });
        const auto ofPage = [&](const QString &address) {
            return with(b, [&](auto &d) {
                d.address = address;
                d.page = u"http://page.example/"_s;
            });
        };
        const auto data = ofPage(u"data:text/plain,12345"_s);
        const auto blob = ofPage(u"blob:http://made.example/0d3c"_s);
        const auto redirected =
            with(b, [](auto &d) { d.firstAddress = u"http://first.example/"_s; });
        row("newest of a browser", {a, b}, {}, {b.address}, day2);
        row("Firefox before Chromium", one(a), one(b), {a.address}, day1);
        row("another size in Firefox", one(larger), one(a), {a.address}, day1);
        row("another size", {larger, a}, {}, {a.address}, day1);
        row("another size alone", one(larger), one(larger), {});
        row("no size", one(sizeless), {}, {a.address}, day1);
        row("unfinished", one(unfinished), one(unfinished), {});
        row("deleted", {deleted, a}, {}, {a.address}, day1);
        row("another path", one(elsewhere), one(elsewhere), {});
        row("the page of none", one(data), {}, {}, day2);
        row("the page of none in Chromium", {}, one(data), {}, day2);
        row("made by a page",
            one(blob),
            one(a),
            {u"http://made.example"_s, u"http://page.example/"_s},
            day2);
        row("redirected", {}, one(redirected), {b.address}, day2);
    }
    void takesTheRightRecord()
    {
        QFETCH(QList<SampleDownload>, firefox);
        QFETCH(QList<SampleDownload>, chromium);
        QFETCH(QString, date);
        SampleFirefox profile1(path(u".mozilla/firefox/a"_s));
        SampleFirefox profile2(path(u".mozilla/firefox/b"_s));
        SampleChromium history(path(u".config/chromium/Default"_s));
        for (qsizetype i = 0; i < firefox.size(); ++i)
            (i == 0 ? profile1 : profile2).add(atFile(firefox[i]));
        for (const SampleDownload &download : std::as_const(chromium))
            history.add(atFile(download));
        const MetadataItem item = read();
        QTEST(item.whereFroms, "whereFroms");
        QCOMPARE(item.downloadedDate, date.isEmpty() ? QList<Instant>() : QList<Instant>{at(date)});
    }

    void findsADateForADownload()
    {
        const Instant added = at(u"2026-02-03T04:05:06Z"_s);
        const SampleDownload dateless = atFile({.address = u"http://a.example/"_s});
        {
            SampleFirefox firefox(path(u".mozilla/firefox/x"_s));
            firefox.add(dateless, added);
            QCOMPARE(read().downloadedDate, QList<Instant>{added});
        }
        QVERIFY(QDir(path(u".mozilla"_s)).removeRecursively());
        SampleChromium chromium(path(u".config/chromium/Default"_s));
        chromium.add(atFile({.address = u"http://a.example/"_s, .end = {kNow.seconds + 2 * kDay}}));
        const auto born = fileAttributes(m_file)->createdDate;
        if (born)
            QCOMPARE(read().downloadedDate, QList<Instant>{*born});
    }

    void findsEveryProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("isFirefox");
        for (const QString &profile : {u".mozilla/firefox/abc.default-release"_s,
                                       u".config/mozilla/firefox/abc"_s,
                                       u"snap/firefox/common/.mozilla/firefox/abc"_s,
                                       u".var/app/org.mozilla.firefox/.mozilla/firefox/abc"_s,
                                       u".librewolf/abc"_s,
                                       u"elsewhere/:relative profile"_s,
                                       u"elsewhere/absolute"_s})
            QTest::addRow("%s", qPrintable(profile)) << profile << true;
        for (const QString &profile :
             {u".config/chromium/Default"_s,
              u".config/google-chrome-beta/Profile 12"_s,
              u".config/BraveSoftware/Brave-Browser/Default"_s,
              u".config/opera"_s,
              u".config/microsoft-edge/Work"_s,
              u".var/app/com.vivaldi.Vivaldi/config/vivaldi/Default"_s,
              u"snap/chromium/common/chromium/Default"_s,
              u"snap/brave/current/.config/BraveSoftware/Brave-Browser/Default"_s})
            QTest::addRow("%s", qPrintable(profile)) << profile << false;
    }
    void findsEveryProfile()
    {
        QFETCH(QString, profile);
        QFETCH(bool, isFirefox);
        writeFile(path(u".mozilla/firefox/profiles.ini"_s),
                  "[Install4F96D1932A9F858E]\nDefault=abc\nLocked=1\n\n[Profile0]\nName=x\n"
                  "IsRelative=1\r\nPath=../../elsewhere/:relative profile\r\n[Profile1]\n"
                  "IsRelative=0\nPath="
                      + path(u"elsewhere/absolute"_s).toUtf8());
        const SampleDownload download = atFile({.address = u"http://a.example/"_s});
        if (isFirefox)
            SampleFirefox(path(profile)).add(download, kNow);
        else
            SampleChromium(path(profile)).add(download);
        QCOMPARE(read().whereFroms, QStringList{u"http://a.example/"_s});
        const QString line = (isFirefox ? u"Firefox: "_s + path(profile) + u"/places.sqlite"_s
                                        : u"Chromium: "_s + path(profile) + u"/History"_s);
        QCOMPARE(describeMetadataStores(m_home->platform.folders), QStringList{line});
    }

    void datesAnAttributeByTheRecord_data()
    {
        QTest::addColumn<qint64>("size"); // in the record
        QTest::addColumn<bool>("isDated");
        QTest::newRow("of this file") << qint64{5} << true;
        QTest::newRow("of another size") << qint64{6} << false;
    }
    void datesAnAttributeByTheRecord()
    {
        QFETCH(const qint64, size);
        QFETCH(const bool, isDated);
        const Instant end = at(u"2026-01-01T00:00:00Z"_s);
        SampleFirefox firefox(path(u".mozilla/firefox/x"_s));
        firefox.add(atFile({.address = u"http://firefox.example/"_s, .end = end, .size = size}));
        if (!setAttribute("user.xdg.origin.url", "http://attribute.example/"))
            QSKIP(kNoAttributes);
        const MetadataItem item = read();
        QCOMPARE(item.whereFroms, QStringList{u"http://attribute.example/"_s});
        QCOMPARE(item.downloadedDate.value(0) == end, isDated);
    }

    void takesTheNewestUse()
    {
        const Instant day = at(u"2026-04-01T00:00:00Z"_s);
        writeFile(recentlyUsed(), xbel(bookmark(m_file, "visited=\"2026-04-01T00:00:00Z\"")));
        QCOMPARE(read().lastUsedDate, day);
        SampleActivities activities(path(u".local/share"_s));
        const auto later = [&](double hours) { return Instant{day.seconds + hours * kHour}; };
        activities.addEvent(m_file, later(-1), "NULL");
        QCOMPARE(read().lastUsedDate, day);
        activities.addEvent(m_file, later(1), "0");
        QCOMPARE(read().lastUsedDate, later(1));
        activities.addEvent(m_file, later(-1), number(later(2).unixSeconds()));
        QCOMPARE(read().lastUsedDate, later(2));
        activities.addScore(QString::fromUtf8(QUrl::fromLocalFile(m_file).toEncoded()), later(3));
        QCOMPARE(read().lastUsedDate, later(3));
        activities.addScore(m_file, {kNow.seconds + 2 * kDay}); // a clock was wrong
        activities.addScore(u"applications:kate"_s, later(5));
        QCOMPARE(read().lastUsedDate, later(3));
    }

    void outlivesBrokenStores_data()
    {
        QTest::addColumn<QByteArray>("content");
        SampleHome home;
        const QString sound = home.path(u"sound"_s);
        SampleDatabase(sound, "CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(20000))");
        const QByteArray bytes = readFile(sound);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no database") << QByteArray(10'000, 'x');
        QTest::newRow("another's") << bytes;
        QTest::newRow("cut") << bytes.first(5000);
        QTest::newRow("head alone") << bytes.first(100);
        QTest::newRow("overwritten")
            << QByteArray(bytes).replace(100, 3000, QByteArray(3000, '\xff'));
    }
    void outlivesBrokenStores()
    {
        QFETCH(QByteArray, content);
        for (const QString &store : {u".mozilla/firefox/x/places.sqlite"_s,
                                     u".config/chromium/Default/History"_s,
                                     u".local/share/kactivitymanagerd/resources/database"_s,
                                     u".local/share/recently-used.xbel"_s,
                                     u".local/share/gvfs-metadata/home"_s}) {
            writeFile(path(store), content);
            writeFile(path(store + u"-wal"_s), content);
            writeFile(path(store + u"-journal"_s), content);
        }
        const MetadataItem item = read();
        QVERIFY(!item.lastUsedDate && item.downloadedDate.isEmpty() && item.whereFroms.isEmpty());
        for (const QString &name : {u"places.sqlite"_s, u"places.sqlite-wal"_s})
            QCOMPARE(readFile(path(u".mozilla/firefox/x/"_s + name)), content);
    }

    void readsAgainWhatHasChanged()
    {
        const std::shared_ptr<const MetadataIndex> none = m_reader->read(nullptr, {});
        QCOMPARE(m_reader->read(none, {}), none);
        SampleFirefox firefox(path(u".mozilla/firefox/x"_s));
        const auto first = m_reader->read(none, {});
        QVERIFY(first != none);
        QCOMPARE(m_reader->read(first, {}), first);
        firefox.add(atFile({.address = u"http://a.example/"_s}), kNow);
        const auto second = m_reader->read(first, {});
        QCOMPARE(second->item(m_file)->whereFroms, QStringList{u"http://a.example/"_s});
        QVERIFY(first->item(m_file)->whereFroms.isEmpty());
        writeFile(recentlyUsed(), xbel(bookmark(m_file, "visited=\"2026-04-01T00:00:00Z\"")));
        const auto third = m_reader->read(second, {});
        QVERIFY(third->item(m_file)->lastUsedDate && !third->item(m_file)->whereFroms.isEmpty());
        QVERIFY(QFile::remove(recentlyUsed()));
        QVERIFY(!m_reader->read(third, {})->item(m_file)->lastUsedDate);

        std::stop_source stop;
        stop.request_stop();
        QCOMPARE(m_reader->read(third, stop.get_token()), third);
    }

private:
    [[nodiscard]] QString path(const QString &relative) const
    {
        // A name that begins with a colon would be taken for a resource.
        return m_home->folder.path() + u'/' + relative;
    }
    [[nodiscard]] QString recentlyUsed() const
    {
        return path(u".local/share/recently-used.xbel"_s);
    }
    [[nodiscard]] MetadataItem read() const { return *m_reader->read(nullptr, {})->item(m_file); }
    /// The download, of the file unless it names another.
    [[nodiscard]] SampleDownload atFile(SampleDownload download) const
    {
        if (download.path.isEmpty())
            download.path = m_file;
        return download;
    }
    /// False where the file system takes no attributes of users; one that is too large for it is
    /// left out.
    [[nodiscard]] bool setAttribute(const char *name, const QByteArray &value) const
    {
        const auto size = static_cast<std::size_t>(value.size());
        return ::setxattr(m_file.toUtf8().constData(), name, value.constData(), size, 0) == 0
               || errno == ENOSPC || errno == E2BIG;
    }

    std::unique_ptr<SampleHome> m_home;
    std::unique_ptr<MetadataReader> m_reader;
    QString m_file;
};

QTEST_GUILESS_MAIN(TstDesktopMetadata)
#include "tst_DesktopMetadata.moc"
