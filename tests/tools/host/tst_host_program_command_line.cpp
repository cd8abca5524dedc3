#include "tests/support/host_process.h"

#include <QTemporaryFile>
#include <QTest>

class TestHostProgramCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesWrongUsage_data();
    void refusesWrongUsage();
    void saysWhatIsWrong_data();
    void saysWhatIsWrong();
    void helps_data();
    void helps();
    void helpsByCommand();
    void saysThatTheOutputIsFull_data();
    void saysThatTheOutputIsFull();
    void takesSettings_data();
    void takesSettings();
    void refusesAnOpenPassword();
    void refusesLibraries_data();
    void refusesLibraries();
    void namesALibraryThatTheDriverNeeds();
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

void TestHostProgramCommandLine::saysWhatIsWrong_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const char* line, const char* message) {
        QTest::newRow(name) << QString::fromLatin1(line)
                            << QString::fromLatin1("tovik-host: %1\n").arg(QLatin1String(message));
    };
    row("no command", "", "the command is missing; tovik-host help lists the commands");
    row("command nearly", "red A", "there is no command \"red\"; read?");
    row("command", "dance", "there is no command \"dance\"; tovik-host help lists the commands");
    row("command to explain", "help reed", "there is no command \"reed\"; read?");
    row("option nearly", "watch --confg c", "watch has no option --confg; --config?");
    row("option of other commands", "watch --force",
        "watch has no option --force; raw, configure and convert have it");
    row("option of another command", "read --metrics 3",
        "read has no option --metrics; watch has it");
    row("option of none", "watch --nonsense", "watch has no option --nonsense");
    row("option before the command", "--config=c read A",
        "--config stands before the command; options come after it: tovik-host COMMAND --config "
        "...");
    row("time with a unit", "watch -c c --seconds 5s",
        "--seconds: \"5s\" is no number from 0.1 to 1000000 (tovik-host help watch)");
    row("number beyond its limits", "watch -c c --interval 1",
        "--interval: \"1\" is no whole number from 20 to 3600000 (tovik-host help watch)");
    row("broken number", "read A -c c --link-param-a 1.5",
        "--link-param-a: \"1.5\" is no whole number from -2147483648 to 2147483647 (tovik-host "
        "help read)");
    row("word in brackets", "write A B [C] -c c",
        "The following argument was not expected: [C] (tovik-host help write)");
}

void TestHostProgramCommandLine::saysWhatIsWrong()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    HostProcess host;
    host.startBare(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QCOMPARE(host.wait(), 2);
    QCOMPARE(host.errors(), message);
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

void TestHostProgramCommandLine::helpsByCommand()
{
    const auto output = [](const QStringList& arguments) {
        HostProcess host;
        host.startBare(arguments);
        return host.wait() == 0 ? host.output() : host.errors();
    };
    const QString help = QStringLiteral("help");
    const QString option = QStringLiteral("-h");
    QCOMPARE(output({help}), output({option}));
    const QString read = QStringLiteral("read");
    QCOMPARE(output({help, read}), output({read, option}));
    QVERIFY(output({read, option}).contains(QLatin1String("-c,--config FILE")));
}

void TestHostProgramCommandLine::saysThatTheOutputIsFull_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("takes_config");
    QTest::addColumn<bool>("takes_driver");
    const auto row = [](const char* line, bool takes_config, bool takes_driver) {
        QTest::newRow(line) << QString::fromLatin1(line).split(QLatin1Char(' ')) << takes_config
                            << takes_driver;
    };
    row("help", false, false);
    row("read --help", false, false);
    row("--version", false, false);
    row("read A", true, true);
    row("read A --json", true, true);
    row("write A 6", true, true);
    row("watch", true, true);
    row("check --timeout 1", true, false);
}

void TestHostProgramCommandLine::saysThatTheOutputIsFull()
{
    QFETCH(QStringList, words);
    QFETCH(bool, takes_config);
    QFETCH(bool, takes_driver);
    HostProcess host;
    host.addItem(QStringLiteral("A"), QStringLiteral("hex:0500"), QStringLiteral("16Bit-INT"));
    host.writeConfig();
    host.process().setStandardOutputFile(QStringLiteral("/dev/full"));
    if (takes_config)
        words << QStringLiteral("--config") << host.configFile();
    if (takes_driver)
        words << QStringLiteral("--library") << HostProcess::fakeDriver();
    host.startBare(words);
    QCOMPARE(host.wait(), 2);
    QCOMPARE(
        host.errors(),
        QStringLiteral("tovik-host: cannot write the standard output: No space left on device\n"));
}

void TestHostProgramCommandLine::takesSettings_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const char* settings, const char* line,
                        const char* message) {
        QTest::newRow(name) << QByteArray(settings)
                            << QString::fromLatin1(line).split(QLatin1Char(' '))
                            << QString::fromLatin1("tovik-host: ") + QString::fromLatin1(message);
    };
    row("taken", "{\"config\": \"/no/a\"}", "read A", "cannot read the configuration \"/no/a\"");
    row("overruled", "{\"config\": \"/no/a\"}", "read A --config /no/b",
        "cannot read the configuration \"/no/b\"");
    row("overruled in short", "{\"config\": \"/no/a\"}", "read A -c /no/b",
        "cannot read the configuration \"/no/b\"");
    row("not of a device", "{\"config\": \"/no/a\"}", "read A --link tcp:h:1",
        "a device on a link needs its driver");
    row("left out where the other stands", "{\"url\": \"https://h\"}",
        "read A -c /no/b --url-file /no/u", "cannot read the configuration \"/no/b\"");
    row("of another command", "{\"interval\": 5, \"config\": \"/no/a\"}", "read A",
        "cannot read the configuration \"/no/a\"");
    row("checked as the line is", "{\"interval\": 5, \"config\": \"/no/a\"}", "watch",
        "--interval: \"5\" is no whole number from 20 to 3600000");
    row("unknown", "{\n\"confg\": \"a\"}", "read A",
        "FILE:2: confg: is no member of this object; it may have: config, ");
    row("no setting", "{\"timeout\": [1]}", "read A",
        "FILE:1: timeout: must be a text, a number, true or false");
}

void TestHostProgramCommandLine::takesSettings()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, words);
    QFETCH(QString, message);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tovik/tovik-host.json"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("tovik")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    HostProcess host;
    host.startBare(words);
    QCOMPARE(host.wait(), 2);
    qunsetenv("XDG_CONFIG_HOME");
    const QString errors = host.errors();
    QVERIFY2(errors.startsWith(message.replace(QLatin1String("FILE"), path)), qPrintable(errors));
}

void TestHostProgramCommandLine::refusesAnOpenPassword()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tovik/tovik-host.json"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("tovik")));
    const auto errors_with = [&](const char* settings, QFile::Permissions others) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | others);
        HostProcess host;
        host.startBare({QStringLiteral("read"), QStringLiteral("A"), QStringLiteral("--config"),
                        QStringLiteral("/no/a")});
        return host.wait() == 2 ? host.errors() : QString();
    };
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    const QString open = QStringLiteral("tovik-host: %1:1: a password stands here, and others may "
                                        "read it: chmod 600 %1\n")
                             .arg(path);
    const QString unread =
        QStringLiteral("tovik-host: cannot read the configuration \"/no/a\": No such file or "
                       "directory\n");
    QCOMPARE(errors_with("{\"password\": \"p\"}", QFile::ReadOther), open);
    QCOMPARE(errors_with("{\"password\": \"p\"}", QFile::ReadGroup), open);
    QCOMPARE(errors_with("{\"url\": \"https://u:p@h\"}", QFile::ReadOther), open);
    QCOMPARE(errors_with("{\"password\": \"p\"}", {}), unread);
    QCOMPARE(errors_with("{\"url\": \"https://h\"}", QFile::ReadOther), unread);
    qunsetenv("XDG_CONFIG_HOME");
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

/// As a driver that is installed where the loader does not look for its library.
void TestHostProgramCommandLine::namesALibraryThatTheDriverNeeds()
{
    QFile driver(HostProcess::echoDriver());
    QVERIFY(driver.open(QFile::ReadOnly));
    QByteArray bytes = driver.readAll();
    QVERIFY(bytes.contains("libtovik_iot.so.1"));
    bytes.replace("libtovik_iot.so.1", "libtovik_not.so.1");
    const QTemporaryDir folder;
    QFile needy(folder.filePath(QStringLiteral("libneedy.so.1")));
    QVERIFY(needy.open(QFile::WriteOnly));
    QCOMPARE(needy.write(bytes), bytes.size());
    needy.close();
    HostProcess host;
    host.startBare({QStringLiteral("read"), QStringLiteral("a"), QStringLiteral("--link"),
                    QStringLiteral("tcp:127.0.0.1:1"), QStringLiteral("--library"),
                    needy.fileName()});
    QCOMPARE(host.wait(), 2);
    QCOMPARE(
        host.errors(),
        QStringLiteral("tovik-host: cannot load the driver library %1, since it needs another: "
                       "libtovik_not.so.1: cannot open shared object file: No such file or "
                       "directory. LD_LIBRARY_PATH or ldconfig tells the loader where "
                       "libtovik_not.so.1 is.\n")
            .arg(needy.fileName()));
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
    QTest::newRow("option with a slash at its end")
        << QStringLiteral("--url") << QStringLiteral("https://127.0.0.1:7/");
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
        << QStringLiteral("must be an address such as https://cloud.example, without a path");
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
