#include "ChannelSnmpDialogs.h"

namespace telmara {

bool channelSnmpDialogsAvailable()
{
    return false;
}

bool openChannelSnmpDialog(QWidget* /*parent*/, ChannelSnmpDialog /*dialog*/,
                           TCommChannelRec& /*channel*/, const Recipients& /*recipients*/)
{
    return false;
}

}  // namespace telmara
