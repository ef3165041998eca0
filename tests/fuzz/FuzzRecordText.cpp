// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's reading of received record text: the first input byte picks the code page of a
// string variant, the rest is a record from the appliance. Each text field is converted for
// display as the pages show it, then stored back as Next stores an unchanged box. A text that
// was read without a replacement character, from a field that holds its NUL, must convert back
// and fit its field; a stored text never exceeds its field.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "protocol/ServerSettings.h"
#include "settings/CodePage.h"
#include "settings/FieldInput.h"

namespace {

template <std::size_t N> void ShowAndStore(const char (&field)[N], const char* codePage)
{
    const std::string_view bytes = FieldText(field);
    const QString shown = FromCodePage(bytes, codePage);
    const FieldBytes stored =
        ConvertForField(shown, QStringLiteral("Field"), N - 1, codePage, Echo::Secret);
    if (!stored.problem.isEmpty()) {
        if (bytes.size() < N && !shown.contains(QChar::ReplacementCharacter))
            std::abort(); // an unchanged box would refuse Next
        return;
    }
    if (stored.bytes.size() > N - 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kCodePages[] = {CodePageForVariant(1041), CodePageForVariant(1028),
                                             CodePageForVariant(1033)};
    const char* codePage = kCodePages[data[0] % 3];
    ServerSettings r{};
    std::memcpy(&r, data + 1, std::min(size - 1, sizeof r));
    ShowAndStore(r.hostName, codePage);
    ShowAndStore(r.localIp, codePage);
    ShowAndStore(r.subnetMask, codePage);
    ShowAndStore(r.primaryDns, codePage);
    ShowAndStore(r.secondaryDns, codePage);
    ShowAndStore(r.gateway, codePage);
    ShowAndStore(r.domainName, codePage);
    ShowAndStore(r.description, codePage);
    ShowAndStore(r.workgroup, codePage);
    ShowAndStore(r.dialUpFlag, codePage);
    ShowAndStore(r.ispUser, codePage);
    ShowAndStore(r.ispPassword, codePage);
    ShowAndStore(r.ispPhone, codePage);
    ShowAndStore(r.dhcpFlag, codePage);
    ShowAndStore(r.dhcpStart, codePage);
    ShowAndStore(r.dhcpEnd, codePage);
    ShowAndStore(r.dhcpLease, codePage);
    ShowAndStore(r.fixedIpFlag, codePage);
    ShowAndStore(r.internetIp, codePage);
    ShowAndStore(r.internetMask, codePage);
    ShowAndStore(r.ispGateway, codePage);
    ShowAndStore(r.mirrorFlag, codePage);
    ShowAndStore(r.cleanDiskFlag, codePage);
    ShowAndStore(r.adminPath, codePage);
    ShowAndStore(r.adminPassword, codePage);
    return 0;
}
