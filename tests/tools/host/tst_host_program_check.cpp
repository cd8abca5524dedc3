#include "tests/tools/host/check_run.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <csignal>

/// The command on good and bad ways to a service.
class TestHostProgramCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aGoodWay();
    void tellsWhatThePortSpeaks_data();
    void tellsWhatThePortSpeaks();
    void refusedPort();
    void unresolvableName();
    void proxyInForce();
    void opensslThatDoesNotFit();
    void settingsThatNeverReconnect();
    void wrongUsage_data();
    void wrongUsage();
    void showsNoSecret();
    void endsOnSignal();
};

void TestHostProgramCheck::aGoodWay()
{
    CheckRun run;
    QVERIFY(run.startService());
    QCOMPARE(run.check(), 0);
    QStringList steps;
    for (const nlohmann::json& line : run.lines())
        steps << textOf(line, "step") + latin1(" ") + textOf(line, "judgement");
    const QStringList expected = {latin1("settings ok"),
                                  latin1("openssl ok"),
                                  latin1("name ok"),
                                  latin1("connect ok"),
                                  latin1("tls ok"),
                                  latin1("certificate warn"),
                                  latin1("login ok"),
                                  latin1("catalogue ok"),
                                  latin1("resumption ok"),
                                  latin1("item ok"),
                                  latin1("item ok"),
                                  latin1("cycle ok"),
                                  latin1(" ")};
    QCOMPARE(steps, expected);
    QVERIFY(textOf(run.firstStep("certificate"), "text").contains(latin1("self-signed")));
    QCOMPARE(run.firstStep("catalogue").at("facts").at("groups").get<int>(), 4);
    QVERIFY(run.firstStep("resumption").at("facts").at("resumed").get<bool>());
    QVERIFY(run.firstStep("item").at("seconds").get<double>() > 0);
    QVERIFY(run.verdict().at("well").get<bool>());
    QCOMPARE(textOf(run.verdict(), "text"), latin1("every value arrives, with 1 warning"));
}

void TestHostProgramCheck::tellsWhatThePortSpeaks_data()
{
    QTest::addColumn<bool>("serves_http");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("https to a port of plain HTTP")
        << true << latin1("https") << latin1("tls") << 1 << latin1("speaks plain HTTP, not TLS");
    QTest::newRow("http to a port of TLS")
        << false << latin1("http") << latin1("http") << 1 << latin1("the port speaks TLS");
    QTest::newRow("http to a port of plain HTTP")
        << true << latin1("http") << latin1("http") << 0 << latin1("not encrypted");
}

void TestHostProgramCheck::tellsWhatThePortSpeaks()
{
    CheckRun run;
    QFETCH(bool, serves_http);
    QFETCH(QString, scheme);
    QFETCH(QString, step);
    QFETCH(QString, text);
    QVERIFY(run.startService(serves_http ? QStringList{latin1("--http")} : QStringList()));
    run.host.useAddress(latin1("%1://127.0.0.1:%2").arg(scheme).arg(run.cloud.port()));
    const int code = run.check({latin1("--timeout"), latin1("30")});
    QTEST(code, "code");
    QVERIFY2(textOf(run.firstStep(step.toLatin1().constData()), "text").contains(text),
             qPrintable(run.host.output()));
}

void TestHostProgramCheck::refusedPort()
{
    CheckRun run;
    QTcpServer nobody;
    QVERIFY(nobody.listen(QHostAddress::LocalHost));
    const int port = nobody.serverPort();
    nobody.close();
    run.host.useAddress(latin1("https://127.0.0.1:%1").arg(port));
    QCOMPARE(run.check(), 1);
    QVERIFY(textOf(run.firstStep("connect"), "text").startsWith(latin1("refused")));
    for (const char* step : {"tls", "login", "catalogue", "item"})
        QCOMPARE(textOf(run.firstStep(step), "judgement"), latin1("not tried"));
    QCOMPARE(run.stepsOf("item").size(), 2);
    QCOMPARE(textOf(run.verdict(), "text"), latin1("no value arrives"));
}

void TestHostProgramCheck::unresolvableName()
{
    CheckRun run;
    run.host.useAddress(latin1("https://nowhere.invalid"));
    QCOMPARE(run.check(), 1);
    QCOMPARE(textOf(run.firstStep("name"), "judgement"), latin1("fail"));
    QCOMPARE(textOf(run.firstStep("name"), "subject"), latin1("nowhere.invalid"));
    QCOMPARE(textOf(run.firstStep("connect"), "judgement"), latin1("not tried"));
}

void TestHostProgramCheck::proxyInForce()
{
    CheckRun run;
    QTcpServer nobody;
    QVERIFY(nobody.listen(QHostAddress::LocalHost));
    const int port = nobody.serverPort();
    nobody.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(latin1("https_proxy"),
                       latin1("http://somebody:geheim@127.0.0.1:%1").arg(port));
    environment.remove(latin1("no_proxy"));
    run.host.process().setProcessEnvironment(environment);
    run.host.useAddress(latin1("https://cloud.invalid"));
    QCOMPARE(run.check(), 1);
    QCOMPARE(textOf(run.firstStep("proxy"), "judgement"), latin1("warn"));
    QVERIFY(textOf(run.firstStep("proxy"), "text").endsWith(latin1("127.0.0.1:%1").arg(port)));
    QVERIFY(textOf(run.firstStep("connect"), "text").startsWith(latin1("refused")));
    QVERIFY(!run.host.output().contains(latin1("geheim")));
}

/// With libraries of the right names that have nothing in them.
void TestHostProgramCheck::opensslThatDoesNotFit()
{
    CheckRun run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(latin1("LD_LIBRARY_PATH"), QFile::decodeName(TOVIK_EMPTY_OPENSSL));
    run.host.process().setProcessEnvironment(environment);
    run.host.useAddress(latin1("https://127.0.0.1:1"));
    QCOMPARE(run.check(), 1);
    QCOMPARE(textOf(run.firstStep("openssl"), "judgement"), latin1("fail"));
    QVERIFY(textOf(run.firstStep("openssl"), "advice").startsWith(latin1("install libssl.so.")));
    QCOMPARE(textOf(run.firstStep("name"), "judgement"), latin1("not tried"));
    // Plain HTTP needs none.
    run.host.useAddress(latin1("http://127.0.0.1:1"));
    QCOMPARE(run.check(), 1);
    QVERIFY(run.stepsOf("openssl").isEmpty());
    QCOMPARE(textOf(run.firstStep("connect"), "judgement"), latin1("fail"));
}

void TestHostProgramCheck::settingsThatNeverReconnect()
{
    CheckRun run;
    QFile file(run.host.configFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"service\": {\"url\": \"https://127.0.0.1:1\", \"project\": \"p\", "
               "\"email\": \"e\", \"password\": \"p\"}, \"items\": [{\"name\": \"A\", \"id\": "
               "\"a\", \"type\": "
               "\"Bit\"}], \"error_handling\": {\"type\": 1, "
               "\"return_time_enabled\": false}}");
    file.close();
    run.host.startBare({latin1("check"), latin1("--config"), run.host.configFile()});
    QCOMPARE(run.host.wait(), 1);
    QVERIFY(run.host.output().startsWith(latin1("warn  settings     never reconnects")));
}

void TestHostProgramCheck::wrongUsage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("a pattern that matches nothing")
        << QStringList{latin1("--items"), latin1("X*")}
        << latin1("tovik-host: --items: the configuration has no item \"X*\"\n");
    QTest::newRow("no time") << QStringList{latin1("--timeout"), latin1("0")}
                             << latin1("--timeout");
    QTest::newRow("an address with a path")
        << QStringList{latin1("--url"), latin1("https://cloud.invalid/x")} << latin1("--url: must");
}

void TestHostProgramCheck::wrongUsage()
{
    CheckRun run;
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QCOMPARE(run.check(options), 2);
    QVERIFY(run.lines().isEmpty());
    QVERIFY(run.host.errors().contains(message));
}

/// Neither password nor token stands anywhere, whatever is printed.
void TestHostProgramCheck::showsNoSecret()
{
    CheckRun run;
    QVERIFY(run.startService());
    // A password that stands in no other word.
    run.host.useAccount(latin1("visitor@example.com"), latin1("guest"));
    // No other text of digits is as long as the service's tokens.
    const QRegularExpression token(latin1("[0-9A-Fa-f]{20,}"));
    QVERIFY(QString::fromStdString(run.cloud.login()).contains(token));
    for (const bool is_json : {false, true}) {
        run.host.writeConfig();
        QStringList arguments = {latin1("check"), latin1("--config"), run.host.configFile(),
                                 latin1("--verbose")};
        if (is_json)
            arguments << latin1("--json");
        run.host.startBare(arguments);
        QCOMPARE(run.host.wait(), 0);
        const QString all = run.host.output() + run.host.errors();
        QVERIFY(all.contains(latin1("Verdict")) || all.contains(latin1("verdict")));
        QVERIFY2(!all.contains(latin1("guest")), qPrintable(all));
        QVERIFY2(!all.contains(token), qPrintable(all));
    }
}

void TestHostProgramCheck::endsOnSignal()
{
    CheckRun run;
    QVERIFY(run.startService({latin1("--fault"), latin1("hang:path=login")}));
    run.host.writeConfig();
    run.host.startBare({latin1("check"), latin1("--config"), run.host.configFile(),
                        latin1("--timeout"), latin1("3600")});
    QVERIFY(run.host.waitForOutput(latin1("certificate")));
    run.host.sendSignal(SIGINT);
    QCOMPARE(run.host.wait(), 1);
    QVERIFY(run.host.output().contains(latin1("Verdict: interrupted")));
}

QTEST_GUILESS_MAIN(TestHostProgramCheck)
#include "tst_host_program_check.moc"
