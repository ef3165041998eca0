// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/CWnd.h"

// A push-button control taken over from a dialog template.
class CButton : public CWnd {};
