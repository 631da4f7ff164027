/*
 * Tests the simulated module's injectable faults. Each test adds one SimFault to the fixture's
 * config before the device is built, then drives AT or OBEX traffic. It then checks the damaged
 * answer, what the store holds afterwards and which power event the device reports. Most faults
 * strike once: the exchange after the damaged one behaves normally again.
 */
#include <gtest/gtest.h>

#include "ModemSimFixture.h"

namespace telmara {
namespace {

using namespace obextest;

const QString kSettings = QStringLiteral("settings.dat");
const QByteArray kSuccess = QByteArray::fromHex("A00003");
const QByteArray kContinue = QByteArray::fromHex("900003");

class Faults : public ModemSimFixture {
protected:
    // config_ is read only when device() first builds the ModemDevice, so a fault must be injected
    // before the first device() or at() call, or device_ must be reset afterwards.
    void inject(SimFault fault) { config_.faults.insert(fault); }
};

TEST_F(Faults, SilenceAnswersNothingOnAnyPort)
{
    inject(SimFault::Silence);
    EXPECT_EQ(at("ATE0\r\nAT+CGMM\r\n"), "");
    EXPECT_EQ(device().webInput("at^zel_html_get\r\n"), "");
}

TEST_F(Faults, ShortObexCutsTheFirstContentAnswerOnly)
{
    // The listing fetch below still arrives whole, which shows that the fault waits for a file's
    // content rather than any GET.
    inject(SimFault::ShortObex);
    storeFile(kSettings, pattern(100));
    enterObexConnected();
    EXPECT_TRUE(fetch(listingRequest()).content.contains("size=\"100\""));

    const QByteArray cut = at(getRequest(kSettings));
    // at() is used here instead of fetch(), because fetch() expects every continue answer to be as
    // long as it announces.
    ASSERT_TRUE(cut.startsWith('\x90'));
    // The answer announces 3 packet-header bytes, a 5-byte Length header, a 3-byte Body header and
    // all 100 content bytes, which is 111 in all. Only 61 bytes arrive, which holds half the
    // content.
    EXPECT_EQ(announcedLength(cut), 3 + 5 + 3 + 100);
    EXPECT_EQ(cut.size(), 3 + 5 + 3 + 50);
    // Asking for the rest after the cut answer ends the transfer with kSuccess rather than sending
    // the missing bytes.
    EXPECT_EQ(at(nextGetRequest()), kSuccess);
    // The transfer after it is whole again.
    EXPECT_EQ(fetch(getRequest(kSettings)).content, pattern(100));
}

TEST_F(Faults, RefuseChunkAnswersOneDataPacketWithAnErrorAndTakesItsResend)
{
    inject(SimFault::RefuseChunk);
    enterObexConnected();
    const QByteArray data = pattern(600);
    const QByteArray first = putRequest(kSettings, 600, data.left(512), true, false);
    // The first data packet is refused with an error code, and sending the identical packet again
    // is accepted as the start of the transfer.
    EXPECT_EQ(at(first), QByteArray::fromHex("D00003"));
    EXPECT_EQ(at(first), kContinue);
    EXPECT_EQ(at(putRequest(kSettings, 600, data.mid(512), false, true)), kSuccess);
    EXPECT_EQ(storedFile(kSettings), data);
}

TEST_F(Faults, LostDeleteIsAnsweredButTheFileStaysAndTheNextWriteGrowsIt)
{
    inject(SimFault::LostDelete);
    storeFile(kSettings, "old content");
    enterObexConnected();
    EXPECT_EQ(at(deleteRequest(kSettings)), kSuccess);
    // "old content" is 11 bytes, so the listing still shows the file the delete answered for.
    EXPECT_TRUE(fetch(listingRequest()).content.contains("size=\"11\""));
    EXPECT_EQ(at(putRequest(kSettings, 3, "new", true, true)), kSuccess);
    // 11 old bytes plus 3 new ones give 14: the write is added to the surviving content instead of
    // replacing it.
    EXPECT_TRUE(fetch(listingRequest()).content.contains("size=\"14\""));
    EXPECT_NE(storedFile(kSettings), "new");
}

TEST_F(Faults, NoReturnKeepsThePortsAwayAfterARestart)
{
    EXPECT_TRUE(device().returnsAfterPowerCycle());
    // device() was already called above, so the device is dropped here; the next call rebuilds it
    // from config_ with the fault included.
    device_.reset();
    inject(SimFault::NoReturn);
    at("AT+CFUN=1,1\r");
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::Restart);
    EXPECT_FALSE(device().returnsAfterPowerCycle());
}

TEST_F(Faults, UnplugMidGetVanishesAfterTheFirstContentAnswer)
{
    inject(SimFault::UnplugMid);
    storeFile(kSettings, pattern(100));
    enterObexConnected();
    fetch(listingRequest());
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::None);
    EXPECT_TRUE(at(getRequest(kSettings)).startsWith('\x90'));
    // The content answer to the GET still arrives; the next request gets nothing and an unplug
    // event is queued.
    EXPECT_EQ(at(nextGetRequest()), "");
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::Unplug);
}

TEST_F(Faults, UnplugMidPutVanishesAtTheFirstDataPacketAndStoresNothing)
{
    inject(SimFault::UnplugMid);
    enterObexConnected();
    EXPECT_EQ(at(putRequest(kSettings, 3, "new", true, true)), "");
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::Unplug);
    // The unplug strikes before the first data packet is stored, so no file appears at all.
    EXPECT_EQ(storedFile(kSettings), "<missing>");

    // Once back, the module works again: the fault struck once.
    device().powerCycle();
    enterObexConnected();
    EXPECT_EQ(at(putRequest(kSettings, 3, "new", true, true)), kSuccess);
}

}  // namespace
}  // namespace telmara
