#include "tests/support/cloud_process.h"
#include "tools/host/service/cloud_client.h"

#include "cloud/tovik_iot.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace tovik_host;
using namespace tovik_host::service;

/// The driver's client against the simulated service.
class TestHostCloudClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void loadsWhatTheDriverLoads();
    void readsValues_data();
    void readsValues();
    void saysWhatFailed_data();
    void saysWhatFailed();
    void keepsGroupsBeforeAFailure();
    void goesOnAfterATimeout();
    void givesALongCatalogueItsTime();
    void canBeInterrupted();
    void endsWhileTheServiceHangs();
    void tellsThatNobodyListens();
    void passesDebugLinesOn();

private:
    config::Account service(const QString& password = QStringLiteral("tovik")) const;

    CloudProcess cloud_;
};

namespace {

// Long enough never to be the cause of an end on a busy machine.
const double patience = 60;

} // namespace

config::Account TestHostCloudClient::service(const QString& password) const
{
    return {QStringLiteral("https://127.0.0.1:%1").arg(cloud_.port()), QStringLiteral("plant"),
            QStringLiteral("operator@example.com"), password};
}

void TestHostCloudClient::initTestCase()
{
    QVERIFY(cloud_.start());
}

void TestHostCloudClient::cleanup()
{
    QCOMPARE(cloud_.control("DELETE", "/faults").status, 200);
}

void TestHostCloudClient::loadsWhatTheDriverLoads()
{
    CloudClient client(service());
    const ClientOutcome login = client.login(patience);
    QCOMPARE(login.reason, QString());
    QCOMPARE(int(login.kind), int(ClientOutcome::Done));
    QVERIFY(login.seconds > 0);
    QVector<CatalogueProgress> progress;
    const ClientOutcome loading = client.loadCatalogue(
        patience, [&progress](const CatalogueProgress& done) { progress << done; });
    QCOMPARE(loading.reason, QString());
    QCOMPARE(progress.size(), 5);
    QCOMPARE(progress.first().groups_known, 4);
    QCOMPARE(progress.first().groups_loaded, 0);
    QCOMPARE(progress.last().groups_loaded, 4);
    QCOMPARE(progress.last().items, 47);

    // The same, as the driver does it in one operation.
    PropertyTovikIot property;
    property.host = service().url;
    property.project = service().project;
    property.email = service().email;
    property.password = service().password;
    TovikIot driver(&property);
    QCOMPARE(driver.Connect2Cloud(), 0);
    QCOMPARE(client.groups().size(), property.groups.size());
    for (int i = 0; i < property.groups.size(); ++i) {
        PropertyTovikIotGroup mine = client.groups().at(i);
        PropertyTovikIotGroup theirs = property.groups.at(i);
        QCOMPARE(mine.name, theirs.name);
        QCOMPARE(mine.dataitems.size(), theirs.dataitems.size());
        // Values and their times move on.
        for (int j = 0; j < mine.dataitems.size(); ++j) {
            mine.dataitems[j].value = theirs.dataitems.at(j).value;
            mine.dataitems[j].update_time = theirs.dataitems.at(j).update_time;
        }
        QVERIFY2(mine == theirs, qPrintable(mine.name));
    }
}

void TestHostCloudClient::readsValues_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* name, const char* id, const char* type, const QVariant& value,
                        const char* reason) {
        QTest::newRow(name) << QString::fromLatin1(id) << QString::fromLatin1(type) << value
                            << QString::fromLatin1(reason);
    };
    row("bit", "boiler-on", "Bit", true, "");
    row("text", "hall-display", "String", QStringLiteral("Willkommen"), "");
    row("number of another type", "boiler-on", "16Bit-INT", QVariant(),
        "the value is true or false, which is no 16Bit-INT");
    row("text of another type", "hall-display", "Bit", QVariant(),
        "the value is a text, which is no Bit");
    row("unknown type", "boiler-on", "Byte", QVariant(), "\"Byte\" is no type");
    row("unknown item", "nothing", "Bit", QVariant(), "the service refused with its error code 7");
}

void TestHostCloudClient::readsValues()
{
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(QString, reason);
    CloudClient client(service());
    QCOMPARE(int(client.login(patience).kind), int(ClientOutcome::Done));
    QVariant read;
    const ClientOutcome outcome = client.readValue(id, type, patience, &read);
    QCOMPARE(outcome.reason, reason);
    QCOMPARE(read, value);
}

void TestHostCloudClient::saysWhatFailed_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* fault, ClientOutcome::Kind kind, const char* reason) {
        QTest::newRow(fault) << QByteArray(fault) << int(kind) << QString::fromLatin1(reason);
    };
    const char exception[] = "the reply, or an entry of the list in it, is no JSON object";
    row("errorcode:code=9,path=login", ClientOutcome::Failed, "refused with its error code 9");
    row("http500-empty:path=login", ClientOutcome::Failed, "Internal Server Error");
    row("reset:path=login", ClientOutcome::Failed, "onnection closed");
    row("not-object:path=login", ClientOutcome::BadReply, exception);
    row("not-object:path=groups", ClientOutcome::BadReply, exception);
    row("not-object:path=items", ClientOutcome::BadReply, exception);
    row("not-object:path=value", ClientOutcome::BadReply, exception);
    row("not-json:path=login", ClientOutcome::BadReply, "Login: parsing JSON failed");
    row("truncated:path=groups", ClientOutcome::BadReply, "GetGroupList: parsing JSON failed");
    row("missing:path=login,member=token", ClientOutcome::BadReply, "Login: no token");
    row("missing:path=items,member=dataitems", ClientOutcome::BadReply,
        "GetDataitemList: no Number/dataitems");
    row("mistyped:path=groups,member=Number", ClientOutcome::BadReply,
        "GetGroupList: group number invalid");
    row("missing:path=value,member=value", ClientOutcome::BadReply, "ReadDataitemValue: no value");
    row("hang:path=login", ClientOutcome::TimedOut, "no answer within 0.3 s");
    row("hang:path=items", ClientOutcome::TimedOut, "no answer within 0.3 s");
    row("hang:path=value", ClientOutcome::TimedOut, "no answer within 0.3 s");
}

void TestHostCloudClient::saysWhatFailed()
{
    QFETCH(QByteArray, fault);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QVERIFY(cloud_.addFault(fault.toStdString()) > 0);
    const auto limit = [&fault](const char* path) {
        return fault == QByteArray("hang:path=") + path ? 0.3 : patience;
    };
    CloudClient client(service());
    ClientOutcome outcome = client.login(limit("login"));
    if (outcome.kind == ClientOutcome::Done)
        outcome = client.loadCatalogue(limit("items"));
    QVariant value;
    if (outcome.kind == ClientOutcome::Done)
        outcome = client.readValue(QStringLiteral("boiler-on"), QStringLiteral("Bit"),
                                   limit("value"), &value);
    QCOMPARE(int(outcome.kind), kind);
    QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
    QVERIFY(!outcome.reason.contains(QLatin1String("tovik\"")));
    if (kind == int(ClientOutcome::TimedOut))
        QVERIFY(outcome.seconds >= 0.29);
}

void TestHostCloudClient::keepsGroupsBeforeAFailure()
{
    QVERIFY(cloud_.addFault("errorcode:code=255,path=items,after=2") > 0);
    CloudClient client(service());
    QCOMPARE(int(client.login(patience).kind), int(ClientOutcome::Done));
    const ClientOutcome outcome = client.loadCatalogue(patience);
    QCOMPARE(outcome.result, 255);
    QCOMPARE(client.groups().size(), 2);
    QCOMPARE(client.groups().last().name, QStringLiteral("Hall"));
}

void TestHostCloudClient::goesOnAfterATimeout()
{
    CloudClient client(service());
    QCOMPARE(int(client.login(patience).kind), int(ClientOutcome::Done));
    QVERIFY(cloud_.addFault("hang:path=value,count=1") > 0);
    QVariant value;
    const auto read = [&](double timeout) {
        return client.readValue(QStringLiteral("boiler-on"), QStringLiteral("Bit"), timeout,
                                &value);
    };
    QCOMPARE(int(read(0.2).kind), int(ClientOutcome::TimedOut));
    QVERIFY(!value.isValid());
    QCOMPARE(read(patience).reason, QString());
    QCOMPARE(value, QVariant(true));
}

/// The time limit is one of silence: four groups, each in less than it, and together in more.
void TestHostCloudClient::givesALongCatalogueItsTime()
{
    QVERIFY(cloud_.addFault("delay:path=items,ms=700") > 0);
    CloudClient client(service());
    QCOMPARE(int(client.login(patience).kind), int(ClientOutcome::Done));
    QElapsedTimer silence;
    silence.start();
    const ClientOutcome outcome =
        client.loadCatalogue(2.5, [&silence](const CatalogueProgress&) { silence.start(); });
    if (outcome.kind == ClientOutcome::TimedOut && silence.elapsed() >= 2400)
        QSKIP("this machine has needed longer than the time limit for one group");
    QCOMPARE(outcome.reason, QString());
    QVERIFY(outcome.seconds > 2.5);
}

void TestHostCloudClient::canBeInterrupted()
{
    const int fault = cloud_.addFault("hang:path=login");
    QVERIFY(fault > 0);
    CloudClient client(service());
    QTimer timer;
    connect(&timer, &QTimer::timeout, &client, [&] {
        if (cloud_.applied(fault) > 0)
            client.interrupt();
    });
    timer.start(20);
    const ClientOutcome outcome = client.login(patience);
    QCOMPARE(int(outcome.kind), int(ClientOutcome::Interrupted));
    QCOMPARE(outcome.reason, QStringLiteral("interrupted"));
    QVERIFY(outcome.seconds < patience / 2);
    QCOMPARE(int(client.loadCatalogue(patience).kind), int(ClientOutcome::Interrupted));
}

void TestHostCloudClient::endsWhileTheServiceHangs()
{
    QVERIFY(cloud_.addFault("hang:path=login") > 0);
    QElapsedTimer elapsed;
    elapsed.start();
    {
        CloudClient client(service());
        QCOMPARE(int(client.login(0.1).kind), int(ClientOutcome::TimedOut));
    }
    QVERIFY(elapsed.elapsed() < 30000);
}

void TestHostCloudClient::tellsThatNobodyListens()
{
    config::Account nobody = service();
    nobody.url = QStringLiteral("https://me:s3cret@127.0.0.1:1");
    CloudClient client(nobody);
    const ClientOutcome outcome = client.login(patience);
    QCOMPARE(int(outcome.kind), int(ClientOutcome::Failed));
    QCOMPARE(outcome.result, 256);
    QCOMPARE(outcome.reason, QStringLiteral("Connection refused"));
}

void TestHostCloudClient::passesDebugLinesOn()
{
    QTest::ignoreMessage(QtDebugMsg, "[TOVIK IoT] Login Error:  1");
    CloudClient client(service(QStringLiteral("wrong")));
    const ClientOutcome outcome = client.login(patience);
    QCOMPARE(outcome.result, 1);
    QCOMPARE(int(outcome.kind), int(ClientOutcome::Failed));
}

QTEST_GUILESS_MAIN(TestHostCloudClient)
#include "tst_host_cloud_client.moc"
