// SPDX-FileCopyrightText: 2026 The Dugwise authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/LoopbackServer.h"
#include "support/SampleFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace dugwise::test {

class TstLoopbackServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyThisMachineIsConnectedTo_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("addresses"); // none: refused
        const auto row = [](const char *base, const QStringList &addresses) {
            QTest::newRow(base) << QString::fromUtf8(base) << addresses;
        };
        const QString here = u"127.0.0.1"_s;
        row("http://127.0.0.1:8080/v1", {here});
        row("http://127.0.0.1:8080/v1//", {here});
        row("http://127.8.9.10", {u"127.8.9.10"_s});
        row("http://[::1]:9/v1", {u"::1"_s});
        row("http://LocalHost/v1", {here, u"::1"_s});
        row("http://models.localhost/v1", {here, u"::1"_s});
        row("http://box/v1", {u"127.0.1.1"_s});
        row("http://both", {u"127.0.0.1"_s, u"::1"_s});
        row("http://half", {});
        row("http://elsewhere", {});
        row("http://commented", {});
        row("http://odd", {});
        row("http://example.com/v1", {});
        row("http://localhost.example.com", {});
        row("http://notlocalhost", {});
        row("http://192.168.0.2:8080/v1", {});
        row("http://0.0.0.0:8080/v1", {});
        row("http://[::]:8080/v1", {});
        row("http://[fe80::1]/v1", {});
        row("http://[::ffff:192.0.2.1]/v1", {});
        row("https://127.0.0.1/v1", {});
        row("file:///etc/passwd", {});
        row("127.0.0.1:8080", {});
        row("http://", {});
        row("http://127.0.0.1:99999/v1", {});
        row("http://127.0.0.1@example.com/v1", {});
        row("http://name:word@127.0.0.1/v1", {});
        row("http://127.0.0.1/v1?key=1", {});
        row("http://127.0.0.1/v1#x", {});
    }
    void onlyThisMachineIsConnectedTo()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, addresses);
        const QTemporaryDir folder;
        const QString hosts = folder.filePath(u"hosts"_s);
        writeFile(hosts,
                  "# 127.0.0.1 commented\n127.0.1.1\tbox.lan Box # the name of the machine\n\n"
                  "127.0.0.1 both half\n::1 both\n192.0.2.7 half elsewhere\nodd odd\n");
        const auto servers = loopbackServers(base, hosts);
        QStringList found;
        if (servers) {
            for (const LoopbackServer &server : *servers) {
                found.append(server.address);
                QVERIFY(!server.base.toString().endsWith(u'/'));
            }
        }
        QCOMPARE(found, addresses);
        QCOMPARE(bool(servers), !addresses.isEmpty());
    }
};

} // namespace dugwise::test

QTEST_GUILESS_MAIN(dugwise::test::TstLoopbackServer)
#include "tst_LoopbackServer.moc"
