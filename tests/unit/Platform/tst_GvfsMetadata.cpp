// SPDX-FileCopyrightText: 2026 The Dugwise authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Linux/GvfsMetadata.h"
#include "support/SampleFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <climits>

using namespace Qt::StringLiterals;
using namespace dugwise;
using namespace dugwise::test;

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 sum = 0xFFFF'FFFF;
    for (const char byte : bytes) {
        sum ^= static_cast<uchar>(byte);
        for (int bit = 0; bit < 8; ++bit)
            sum = (sum >> 1) ^ ((sum & 1) != 0 ? 0xEDB8'8320 : 0);
    }
    return ~sum;
}

QByteArray journalEntry(char operation, const QByteArrayList &strings)
{
    QByteArray rest = QByteArray(8, '\0') + operation + strings.join('\0') + '\0';
    rest.append((4 - rest.size() % 4) % 4, '\0');
    const QByteArray size = bigEndian(static_cast<quint32>(rest.size() + 12));
    rest.append(size);
    return size + bigEndian(crc32(rest)) + rest;
}

} // namespace

/// Reads what the real GVFS has written: on a session bus of its own, for one run of this test.
class TstGvfsMetadata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &program : {u"dbus-run-session"_s, u"gio"_s}) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                QSKIP("without dbus-daemon and libglib2.0-bin there is no GVFS to write");
        }
        writeFile(home() + u"/set.sh"_s, kScript);
        QProcess session;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home());
        environment.insert(u"XDG_DATA_HOME"_s, home() + u"/data"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, home() + u"/run"_s);
        environment.remove(u"GIO_USE_VFS"_s);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        session.setProcessEnvironment(environment);
        session.start(u"dbus-run-session"_s, {u"--"_s, u"sh"_s, home() + u"/set.sh"_s});
        QVERIFY(session.waitForFinished(60'000));
        if (!QFile::exists(home() + u"/journal/home"_s))
            QSKIP("without the package gvfs there is no GVFS to write");
    }

    void readsTheJournal() { QCOMPARE(sources(u"journal"_s), kExpected); }

    void readsTheTree()
    {
        // It is written anew when the journal is full.
        QVERIFY(QFileInfo(tree(u"full"_s)).size() > QFileInfo(tree(u"journal"_s)).size());
        QCOMPARE(sources(u"full"_s), kExpected);
        for (const QString &log : QDir(home() + u"/full"_s).entryList({u"home-*"_s}))
            QVERIFY(QFile::remove(home() + u"/full/"_s + log));
        QCOMPARE(sources(u"full"_s), kExpected);
    }

    void seesAChange()
    {
        QCOMPARE(gvfsTreeState(tree(u"journal"_s)), gvfsTreeState(tree(u"journal"_s)));
        QCOMPARE(gvfsTreeState(tree(u"journal"_s)).size(), 2);
        for (const StoreFileState &file : gvfsTreeState(tree(u"journal"_s)))
            QVERIFY2(file.exists, qPrintable(file.path));
    }

    void outlivesBrokenFiles()
    {
        const QString broken = home() + u"/broken"_s;
        const QByteArray sound = readFile(tree(u"full"_s));
        for (qsizetype at = 0; at < sound.size(); at += at < 400 ? 3 : 301) {
            writeFile(broken, sound.first(at));
            QVERIFY(readGvfsMetadata(broken, {}, {}).downloads.size() <= kExpected.size());
            // A wrong length may make entries of other bytes, as many as there is room for.
            writeFile(broken, QByteArray(sound).replace(at, 4, "\xff\xff\xff\xff"));
            QVERIFY(readGvfsMetadata(broken, {}, {}).downloads.size() <= sound.size() / 16);
        }
    }

    void believesTheJournalUpToItsDamage()
    {
        const QString broken = home() + u"/broken"_s;
        const QByteArray log = readFile(gvfsTreeState(tree(u"journal"_s))[1].path);
        writeFile(broken, readFile(tree(u"journal"_s)));
        const QString journal = gvfsTreeState(broken)[1].path;
        const QString first = u"/Downloads/a.pdf"_s;
        const auto addressAfter = [&](const QByteArray &content) {
            writeFile(journal, content);
            return readGvfsMetadata(broken, {}, {}).downloads.value(first).value(0).source;
        };
        const qsizetype second = log.indexOf("https://a.example/a.pdf");
        QVERIFY(second > 0);
        QCOMPARE(addressAfter(log), u"https://a.example/a.pdf"_s);
        QCOMPARE(addressAfter(QByteArray(log).replace(second + 9, 1, "x")),
                 u"https://old.example/"_s);
        QCOMPARE(addressAfter(log.first(second + 9)), u"https://old.example/"_s);
        QCOMPARE(addressAfter(QByteArray(log).replace(8, 1, "x")), QString()); // of another tree
        for (qsizetype at = 20; at < second; at += 3) {
            const QString address = addressAfter(QByteArray(log).replace(at, 1, "\xa5"));
            QVERIFY(address.isEmpty() || address == u"https://old.example/"_s);
        }
    }

    void endsWithAJournalThatDoubles_data()
    {
        QTest::addColumn<qsizetype>("lengthOfNames");
        QTest::addColumn<bool>("endsEarly");
        QTest::newRow("many") << qsizetype{2} << true;
        QTest::newRow("long") << qsizetype{3000} << false;
    }
    void endsWithAJournalThatDoubles()
    {
        QFETCH(const qsizetype, lengthOfNames);
        QFETCH(const bool, endsEarly);
        constexpr quint32 kCopies = 40;
        const auto setAddress = [](const QByteArray &path) {
            return journalEntry(0, {path, "download-uri", "https://a.example/"});
        };
        QByteArray entries = setAddress("/a/x");
        for (quint32 i = 10; i < 10 + kCopies; ++i) { // each folder into itself
            const QByteArray name = QByteArray::number(i).repeated(lengthOfNames / 2);
            entries += journalEntry(3, {"/a/" + name, "/a"});
        }
        entries += setAddress("/end");
        const QString doubling = home() + u"/doubling"_s;
        writeFile(doubling, readFile(tree(u"journal"_s)));
        const StoreFileState log = gvfsTreeState(doubling)[1];
        const QByteArray tag = readFile(doubling).mid(12, 4);
        writeFile(log.path,
                  QByteArray("\xda\x1ajour\x01\x00", 8) + tag
                      + bigEndian(static_cast<quint32>(entries.size() + 20))
                      + bigEndian(kCopies + 2) + entries);
        const StoreFacts facts = readGvfsMetadata(doubling, {}, {});
        const QString first = u"/a/"_s + u"10"_s.repeated(lengthOfNames / 2) + u"/x"_s;
        QVERIFY(facts.downloads.contains(first));
        QCOMPARE(facts.downloads.contains(u"/end"_s), !endsEarly);
        QVERIFY(facts.downloads.size() <= 2 * kMostStoreRecords);
        for (const auto &[path, downloads] : facts.downloads.asKeyValueRange())
            QVERIFY(path.size() < PATH_MAX);

        std::stop_source stop;
        stop.request_stop();
        QVERIFY(readGvfsMetadata(doubling, {}, stop.get_token()).downloads.isEmpty());
    }

private:
    // Renames and removals by programs of the desktop are in the journal too. A copy of the store
    // is taken before the journal is full, and after.
    static constexpr auto kScript = R"sh(
mkdir -p "$HOME/Downloads/sub" && cd "$HOME/Downloads" || exit 1
touch a.pdf 'Grün 1.pdf' credentials renamed-before other unset removed sub/x
origin() { gio set -t string "$1" metadata::download-uri "$2"; }
origin a.pdf https://old.example/
origin a.pdf https://a.example/a.pdf
origin 'Grün 1.pdf' https://b.example/1
origin credentials https://me:secret@c.example/
origin renamed-before https://d.example/
origin sub/x https://e.example/x
origin unset https://f.example/
origin removed https://g.example/
gio set -t string other metadata::icon-name document
gio rename renamed-before renamed
gio rename sub moved
gio set -t unset unset metadata::download-uri
gio remove removed
cp -r "$XDG_DATA_HOME/gvfs-metadata" "$HOME/journal"
touch filler
for i in $(seq 20); do
  gio set -t string filler metadata::filler "$(printf '%2000d' $i)"
done
cp -r "$XDG_DATA_HOME/gvfs-metadata" "$HOME/full"
)sh";

    static inline const QMap<QString, QString> kExpected{
        {u"/Downloads/a.pdf"_s, u"https://a.example/a.pdf"_s},
        {u"/Downloads/Grün 1.pdf"_s, u"https://b.example/1"_s},
        {u"/Downloads/credentials"_s, u"https://c.example/"_s},
        {u"/Downloads/renamed"_s, u"https://d.example/"_s},
        {u"/Downloads/moved/x"_s, u"https://e.example/x"_s},
    };

    [[nodiscard]] QString home() const { return m_folder.path(); }
    [[nodiscard]] QString tree(const QString &copy) const
    {
        return home() + u'/' + copy + u"/home"_s;
    }
    /// Paths below the home folder and their addresses, as one copy of the store has them.
    [[nodiscard]] QMap<QString, QString> sources(const QString &copy) const
    {
        QMap<QString, QString> found;
        const StoreFacts facts = readGvfsMetadata(tree(copy), u"/home/me"_s, {});
        for (const auto &[path, downloads] : facts.downloads.asKeyValueRange())
            found.insert(path.mid(8), downloads.first().source);
        return found;
    }

    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TstGvfsMetadata)
#include "tst_GvfsMetadata.moc"
