// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives up CAP_NET_ADMIN for this process and every program it starts, as an ordinary user's
// programs run: SO_RCVBUFFORCE is then refused, and the system caps every receive buffer at
// net.core.rmem_max. False when the system refuses.
bool GiveUpNetAdmin();
