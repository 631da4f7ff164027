#pragma once

#include <QByteArrayView>

namespace telmara {

// Whether a client can find the end of the modem's answer without the connection ending: the
// head is complete, the answer is not an HTTP/1.0 one, it does not ask to close, and its body
// is framed by a Content-Length that it fills exactly, or is empty by its status (1xx, 204,
// 304). An answer whose body the tunnel ended at "</html>" has no other end than the
// connection's.
bool answerKeepsConnectionUsable(QByteArrayView answer);

}  // namespace telmara
