#include "tests/support/host_process.h"

#include <QtTest>

class TestHostProgramCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesWrongUsage_data();
    void refusesWrongUsage();
    void helps_data();
    void helps();
    void refusesLibraries_data();
    void refusesLibraries();
    void namesPlaceOfConfigurationError();
    void warnsOfRepeatedItems();
    void takesTheAddressFromElsewhere_data();
    void takesTheAddressFromElsewhere();
    void refusesBadAddresses_data();
    void refusesBadAddresses();
    void neverPrintsThePassword();
};

void TestHostProgramCommandLine::refusesWrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("dance")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("watch"), QStringLiteral("--x")};
    QTest::newRow("no configuration") << QStringList{QStringLiteral("watch")};
    QTest::newRow("configuration that is not there")
        << QStringList{QStringLiteral("watch"), QStringLiteral("--config"), QStringLiteral("none")};
    QTest::newRow("no item") << QStringList{QStringLiteral("read"), QStringLiteral("--config"),
                                            QStringLiteral("c")};
    QTest::newRow("no value") << QStringList{QStringLiteral("write"), QStringLiteral("A"),
                                             QStringLiteral("--config"), QStringLiteral("c")};
    QTest::newRow("interval too short")
        << QStringList{QStringLiteral("watch"), QStringLiteral("--config"), QStringLiteral("c"),
                       QStringLiteral("--interval"), QStringLiteral("1")};
    QTest::newRow("two addresses") << QStringList{
        QStringLiteral("watch"), QStringLiteral("--config"),  QStringLiteral("c"),
        QStringLiteral("--url"), QStringLiteral("https://a"), QStringLiteral("--url-file"),
        QStringLiteral("b")};
}

void TestHostProgramCommandLine::refusesWrongUsage()
{
    QFETCH(QStringList, arguments);
    HostProcess host;
    host.startBare(arguments);
    QCOMPARE(host.wait(), 2);
    QVERIFY(!host.errors().isEmpty());
    QVERIFY(host.output().isEmpty());
}

void TestHostProgramCommandLine::helps_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    QTest::newRow("all") << QStringList() << QStringLiteral("Exit codes: 0 done;");
    for (const char* command : {"watch", "read", "write"}) {
        const QString name = QString::fromLatin1(command);
        QTest::newRow(command) << QStringList{name}
                               << QStringLiteral("Example:\n  tovik-host %1 ").arg(name);
    }
}

void TestHostProgramCommandLine::helps()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    HostProcess host;
    host.startBare(arguments + QStringList{QStringLiteral("--help")});
    QCOMPARE(host.wait(), 0);
    const QString output = host.output();
    QVERIFY2(output.contains(text), qPrintable(output));
    QCOMPARE(host.errors(), QString());
}

void TestHostProgramCommandLine::refusesLibraries_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("message");
    QTest::newRow("not there") << QStringLiteral("/no/such/driver.so")
                               << QStringLiteral("cannot load the driver library: /no/such/");
    QTest::newRow("no library") << QStringLiteral("/dev/null")
                                << QStringLiteral("cannot load the driver library: /dev/null");
    QTest::newRow("no driver") << HostProcess::halfDriver()
                               << QStringLiteral("has no entry point \"create_drvlib\"");
}

void TestHostProgramCommandLine::refusesLibraries()
{
    QFETCH(QString, library);
    QFETCH(QString, message);
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:00"), QStringLiteral("Bit"));
    host.useDriver(library);
    QCOMPARE(host.run({QStringLiteral("watch")}), 2);
    const QString errors = host.errors();
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("--library")), qPrintable(errors));
}

void TestHostProgramCommandLine::namesPlaceOfConfigurationError()
{
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:00"), QStringLiteral("Byte"));
    QCOMPARE(host.run({QStringLiteral("watch")}), 2);
    const QString start = QStringLiteral("tovik-host: %1:6: items[0].type: \"Byte\" is no type")
                              .arg(host.configFile());
    const QString errors = host.errors();
    QVERIFY2(errors.startsWith(start), qPrintable(errors));
}

void TestHostProgramCommandLine::warnsOfRepeatedItems()
{
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:0500"), QStringLiteral("16Bit-INT"));
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:0600"), QStringLiteral("16Bit-INT"));
    QCOMPARE(host.run({QStringLiteral("read"), QStringLiteral("A")}), 0);
    QCOMPARE(host.output(), QStringLiteral("A = 5\n"));
    QVERIFY(host.errors().startsWith(QLatin1String("tovik-host: warning: ")));
}

void TestHostProgramCommandLine::takesTheAddressFromElsewhere_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("argument");
    QTest::newRow("option") << QStringLiteral("--url") << QStringLiteral("https://127.0.0.1:7");
    QTest::newRow("file") << QStringLiteral("--url-file") << QString();
}

void TestHostProgramCommandLine::takesTheAddressFromElsewhere()
{
    QFETCH(QString, option);
    QFETCH(QString, argument);
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:0500"), QStringLiteral("16Bit-INT"));
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("https://127.0.0.1:7\n");
    file.close();
    const QString value = argument.isEmpty() ? file.fileName() : argument;
    QCOMPARE(host.run({QStringLiteral("watch"), QStringLiteral("--json"), option, value,
                       QStringLiteral("--seconds"), QStringLiteral("0.1")}),
             1); // too short for a value
    QCOMPARE(host.outputJson().first().at("url").get<std::string>(),
             std::string("https://127.0.0.1:7"));
}

void TestHostProgramCommandLine::refusesBadAddresses_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("message");
    QTest::newRow("no address") << QStringLiteral("--url") << QStringLiteral("nonsense")
                                << QStringLiteral("--url: must be an address");
    QTest::newRow("address with a path")
        << QStringLiteral("--url") << QStringLiteral("https://127.0.0.1:7/x")
        << QStringLiteral("without a path or a slash at its end");
    QTest::newRow("address with a slash at its end")
        << QStringLiteral("--url") << QStringLiteral("https://127.0.0.1:7/")
        << QStringLiteral("without a path or a slash at its end");
    QTest::newRow("file that is not there")
        << QStringLiteral("--url-file") << QStringLiteral("/no/such/file")
        << QStringLiteral("cannot read the address file");
    QTest::newRow("empty file") << QStringLiteral("--url-file") << QStringLiteral("/dev/null")
                                << QStringLiteral("/dev/null: must be an address");
}

void TestHostProgramCommandLine::refusesBadAddresses()
{
    QFETCH(QString, option);
    QFETCH(QString, argument);
    QFETCH(QString, message);
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:0500"), QStringLiteral("16Bit-INT"));
    QCOMPARE(host.run({QStringLiteral("watch"), option, argument}), 2);
    const QString errors = host.errors();
    QVERIFY2(errors.contains(message), qPrintable(errors));
}

void TestHostProgramCommandLine::neverPrintsThePassword()
{
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:0500"), QStringLiteral("16Bit-INT"));
    host.useAddress(QStringLiteral("https://user:hunter2@127.0.0.1:1"));
    host.useAccount(QStringLiteral("e"), QStringLiteral("hunter3"));
    QCOMPARE(
        host.run({QStringLiteral("watch"), QStringLiteral("--json"), QStringLiteral("--seconds"),
                  QStringLiteral("0.3"), QStringLiteral("--verbose")}),
        1); // too short for a value
    const QString said = host.output() + host.errors();
    QVERIFY(!said.contains(QLatin1String("hunter")));
    QVERIFY(said.contains(QLatin1String("user@127.0.0.1")));
}

QTEST_GUILESS_MAIN(TestHostProgramCommandLine)
#include "tst_host_program_command_line.moc"
