<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>ApplyStatus</name>
    <message>
        <source>%1 s</source>
        <translation>%1秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1分</translation>
    </message>
    <message>
        <source>Sending the package: %1 % (%2 of %3)</source>
        <translation>パッケージを送信しています：%1%（%2/%3）</translation>
    </message>
    <message>
        <source>, about %1 left</source>
        <translation>、残り約%1</translation>
    </message>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
    <message>
        <source>Nothing was completed. Correct what the message names, then press Finish to send it again.</source>
        <translation>何も完了していません。メッセージが示す箇所を修正してから「完了」を押し、もう一度送信してください。</translation>
    </message>
    <message>
        <source>en_US</source>
        <comment>the locale of the sizes in the status line</comment>
        <translation>ja_JP</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 時間 %2 分</translation>
    </message>
    <message>
        <source>Waiting for the appliance: %1 of at most %2.</source>
        <translation>応答待ち：%1（最長 %2）。</translation>
    </message>
    <message>
        <source>Waiting for the appliance: %1.</source>
        <translation>応答待ち：%1。</translation>
    </message>
    <message>
        <source>This can take several minutes; keep it switched on.</source>
        <translation>数分かかることがあります。電源は切らないでください。</translation>
    </message>
    <message>
        <source>It is applying the settings; keep it switched on.</source>
        <translation>設定を適用中です。電源は切らないでください。</translation>
    </message>
    <message>
        <source>The settings have been sent: the appliance may already be applying them, and closing the wizard does not stop it. Stop waiting for its answer and close the wizard?</source>
        <translation>設定は送信済みです。アプライアンスはすでに適用を始めている可能性があり、ウィザードを閉じても止まりません。応答を待つのをやめてウィザードを閉じますか？</translation>
    </message>
</context>
<context>
    <name>CAuthDialog</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>password</source>
        <translation>パスワード</translation>
    </message>
</context>
<context>
    <name>CComm</name>
    <message>
        <source>Client binderror</source>
        <translation>送信用ソケットのバインドエラー</translation>
    </message>
    <message>
        <source>Set socket options fail</source>
        <translation>ソケットオプションの設定エラー</translation>
    </message>
    <message>
        <source>Bind error</source>
        <translation>バインドエラー</translation>
    </message>
    <message>
        <source>Client sendto fail</source>
        <translation>送信エラー</translation>
    </message>
</context>
<context>
    <name>CFinishPage</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The appliance has answered.</source>
        <translation>アプライアンスから応答がありました。</translation>
    </message>
    <message>
        <source>No web browser could be opened for the System Administration Manager. Open this address in a browser:

%1</source>
        <translation>システム管理マネージャーを表示するWebブラウザーを開けませんでした。次のアドレスをブラウザーで開いてください。

%1</translation>
    </message>
    <message>
        <source>System Administration Manager: %1</source>
        <translation>システム管理マネージャー：%1</translation>
    </message>
</context>
<context>
    <name>CPropertySheet</name>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; 戻る(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>次へ(&amp;N) &gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>完了(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>CUpdatePage</name>
    <message>
        <source>Patch Files (*.tgz;*.pch) |*.tgz;*.pch|All Files (*.*) |*.*||</source>
        <translation>パッチファイル (*.tgz;*.pch) |*.tgz;*.pch|すべてのファイル (*.*) |*.*||</translation>
    </message>
</context>
<context>
    <name>CViewHostPage</name>
    <message>
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>インターフェイス</translation>
    </message>
    <message>
        <source>MAC address</source>
        <translation>MACアドレス</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>&amp;Search again</source>
        <translation>再検索(&amp;S)</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>新しいサーバー</translation>
    </message>
    <message>
        <source>Need to configure</source>
        <translation>設定が必要</translation>
    </message>
    <message>
        <source>No detected server.</source>
        <translation>サーバーが見つかりませんでした。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please select a server.</source>
        <translation>サーバーを選択してください。</translation>
    </message>
    <message>
        <source>No data receive</source>
        <translation>アプライアンスからデータを受信できませんでした。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1: %2, broadcast %3</source>
        <translation>%1：%2、送信先%3</translation>
    </message>
    <message>
        <source> (no link)</source>
        <translation>（未接続）</translation>
    </message>
    <message>
        <source>Searching… %1 found</source>
        <translation>検索中… %1台見つかりました</translation>
    </message>
    <message>
        <source>%1 found.</source>
        <translation>%1台見つかりました。</translation>
    </message>
    <message>
        <source>%1 found, searched on %2.</source>
        <translation>%1台見つかりました（検索したインターフェイス：%2）。</translation>
    </message>
    <message>
        <source>No request went out: no interface given with --interface can broadcast.</source>
        <translation>要求は送信されませんでした。--interfaceで指定したインターフェイスはどれもブロードキャストできません。</translation>
    </message>
    <message>
        <source>Nothing answered at %1 (--broadcast).</source>
        <translation>%1（--broadcast）からの応答はありませんでした。</translation>
    </message>
    <message>
        <source>No network interface of this computer can broadcast: none is up with an IPv4 address. Connect it to the appliance&apos;s network.</source>
        <translation>このコンピューターにはブロードキャストできるネットワークインターフェイスがありません（IPv4アドレスを持つ有効なものがありません）。アプライアンスのネットワークに接続してください。</translation>
    </message>
    <message>
        <source>Nothing answered at %1. Searched on:</source>
        <translation>%1からの応答はありません。検索したインターフェイス：</translation>
    </message>
    <message>
        <source>Nothing answered. Searched on:</source>
        <translation>応答はありません。検索したインターフェイス：</translation>
    </message>
    <message>
        <source>and %1 more: %2</source>
        <translation>ほかに%1個：%2</translation>
    </message>
    <message>
        <source>Not searched: %1.</source>
        <translation>検索しなかったインターフェイス：%1。</translation>
    </message>
    <message>
        <source>No request went out on the interfaces given with --interface.</source>
        <translation>--interfaceで指定したインターフェイスからは要求が送信されませんでした。</translation>
    </message>
    <message>
        <source>No appliance answered at %1.</source>
        <translation>%1からアプライアンスの応答はありませんでした。</translation>
    </message>
    <message>
        <source>No network interface of this computer can broadcast.</source>
        <translation>このコンピューターにはブロードキャストできるネットワークインターフェイスがありません。</translation>
    </message>
    <message>
        <source>No appliance answered on %1.</source>
        <translation>%1でアプライアンスの応答はありませんでした。</translation>
    </message>
    <message>
        <source>The page now shows, below the list, what was searched and what to check.</source>
        <translation>一覧の下に、検索した範囲と確認する項目を表示しています。</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Address: %1 · Interface: %2 · MAC address: %3 · Version: %4</source>
        <translation>アドレス：%1 · インターフェイス：%2 · MAC アドレス：%3 · バージョン：%4</translation>
    </message>
    <message>
        <source>Chosen server: %1</source>
        <translation>選択したサーバー：%1</translation>
    </message>
    <message>
        <source>Appliance: %1 (%2)</source>
        <translation>アプライアンス：%1（%2）</translation>
    </message>
    <message>
        <source>Likely causes: a firewall dropping the answers to UDP port 7789, the appliance on another network, or Wi-Fi client isolation. See &quot;No appliance found&quot; in man kx20-setup.</source>
        <translation>考えられる原因：UDPポート7789を遮るファイアウォール、別のネットワーク、Wi-Fiのクライアント分離。man kx20-setup の「No appliance found」を参照してください。</translation>
    </message>
    <message>
        <source>See &quot;No appliance found&quot; in man kx20-setup.</source>
        <translation>詳しくは man kx20-setup の「No appliance found」を参照してください。</translation>
    </message>
    <message>
        <source>UDP port 7789, where the appliances&apos; answers arrive, is used by another program: no appliance can be found while it holds the port. Find it with:
ss -ulpn &apos;sport = :7789&apos;
Close it, then press Search again.</source>
        <translation>アプライアンスの応答を受け取る UDP ポート 7789 をほかのプログラムが使っています。このポートが使われている間はアプライアンスを検索できません。次のコマンドで確認できます：
ss -ulpn &apos;sport = :7789&apos;
そのプログラムを終了してから「再検索」を押してください。</translation>
    </message>
    <message>
        <source>UDP port 7789, where the appliances&apos; answers arrive, could not be opened (%1): no appliance can be found. Press Search again to try once more.</source>
        <translation>アプライアンスの応答を受け取る UDP ポート 7789 を開けませんでした（%1）。アプライアンスを検索できません。もう一度試すには「再検索」を押してください。</translation>
    </message>
    <message>
        <source>Some appliances may be missing: the system dropped %1 of the answers. Press &quot;Search again&quot; to find them.</source>
        <translation>一覧にないアプライアンスがあるかもしれません。システムが応答を %1 件破棄しました。「再検索」を押すと見つかります。</translation>
    </message>
</context>
<context>
    <name>CWizardPage</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>KX20 Setup</source>
        <translation>KX20 セットアップ</translation>
    </message>
    <message>
        <source>KX20 Service</source>
        <translation>KX20 保守</translation>
    </message>
</context>
<context>
    <name>ChangesReview</name>
    <message>
        <source>Review changes</source>
        <translation>変更の確認</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>ページ</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定項目</translation>
    </message>
    <message>
        <source>On the appliance</source>
        <translation>アプライアンスの現在値</translation>
    </message>
    <message>
        <source>After Finish</source>
        <translation>完了後</translation>
    </message>
    <message>
        <source>Finish sends every setting as the appliance reported it at the login: nothing will change.</source>
        <translation>「完了」を押すと、すべての設定をログイン時にアプライアンスが報告したとおりに送信します。変わる設定はありません。</translation>
    </message>
    <message>
        <source>Finish will change %1 of the appliance. &quot;On the appliance&quot; is what it reported at the login. Passwords are not shown.</source>
        <translation>「完了」を押すと、アプライアンスの%1が変わります。「アプライアンスの現在値」はログイン時に報告された値です。パスワードは表示しません。</translation>
    </message>
    <message>
        <source>this setting</source>
        <translation>この設定</translation>
    </message>
    <message>
        <source>these %1 settings</source>
        <translation>次の%1項目の設定</translation>
    </message>
    <message>
        <source>will be set to %1</source>
        <translation>%1 に設定</translation>
    </message>
    <message>
        <source>What the appliance does not report (its language) is shown as &quot;will be set to&quot;.</source>
        <translation>アプライアンスが報告しない設定（言語）は「〜に設定」と表示されます。</translation>
    </message>
</context>
<context>
    <name>DestructiveWork</name>
    <message>
        <source>Keep the appliance switched on and connected until the wizard reports the result.</source>
        <translation>ウィザードが結果を表示するまで、アプライアンスの電源を入れたまま、ネットワークにつないでおいてください。</translation>
    </message>
    <message>
        <source>The appliance&apos;s flash card will be reset: its passwords and its configuration database return to their first state.</source>
        <translation>アプライアンスのフラッシュカードをリセットします。パスワードと構成データベースは初期状態に戻ります。</translation>
    </message>
    <message>
        <source>Reset the flash card now?</source>
        <translation>今すぐフラッシュカードをリセットしますか？</translation>
    </message>
    <message>
        <source>The appliance&apos;s firmware will be replaced with %1. This takes several minutes; an appliance switched off meanwhile may not start again.</source>
        <translation>アプライアンスのファームウェアを%1に置き換えます。数分かかります。その間に電源を切ると、アプライアンスが起動しなくなることがあります。</translation>
    </message>
    <message>
        <source>Update the firmware now?</source>
        <translation>今すぐファームウェアを更新しますか？</translation>
    </message>
    <message>
        <source>The appliance&apos;s hard disk will be cleaned: every file on it is deleted.</source>
        <translation>アプライアンスのハードディスクを消去します。ディスク上のファイルはすべて削除されます。</translation>
    </message>
    <message>
        <source>The hard disk will be divided anew (users %1 %, mail %2 %, web %3 %); files on it may be lost.</source>
        <translation>ハードディスクのパーティションを分割し直します（ユーザー %1%、メール %2%、Web %3%）。ディスク上のファイルが失われることがあります。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>Start the disk work now?</source>
        <translation>今すぐディスクの作業を始めますか？</translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source>Backup Page</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>Hard Disk Mirror</source>
        <translation>ハードディスクのミラー</translation>
    </message>
    <message>
        <source>Finish Up</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Network Configuration</source>
        <translation>ネットワークの設定</translation>
    </message>
    <message>
        <source>ISP Information(Continue...)</source>
        <translation>ISP情報（続き）</translation>
    </message>
    <message>
        <source>ISP Information</source>
        <translation>ISP情報</translation>
    </message>
    <message>
        <source>Network Configuration (Continue...)</source>
        <translation>ネットワークの設定（続き）</translation>
    </message>
    <message>
        <source>Language Selection</source>
        <translation>言語の選択</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>認証</translation>
    </message>
    <message>
        <source>Administrator&apos;s Password</source>
        <translation>管理者パスワード</translation>
    </message>
    <message>
        <source>Restore Page</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>サービスの選択</translation>
    </message>
    <message>
        <source>View All Ostrel KX20s</source>
        <translation>Ostrel KX20の一覧</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>ファームウェアの更新</translation>
    </message>
    <message>
        <source>Welcome To Setup Ostrel Talvane KX20</source>
        <translation>Ostrel Talvane KX20セットアップへようこそ</translation>
    </message>
</context>
<context>
    <name>FieldInput</name>
    <message>
        <source>The %1 holds a character that cannot be sent to the appliance. Please use other characters.</source>
        <translation>%1に、アプライアンスに送信できない文字が含まれています。ほかの文字を使ってください。</translation>
    </message>
    <message>
        <source>The %1 holds a character that cannot be sent to the appliance (%2). Please use other characters.</source>
        <translation>%1に、アプライアンスに送信できない文字（%2）が含まれています。ほかの文字を使ってください。</translation>
    </message>
    <message>
        <source>The %1 is too long: at most %2 characters.</source>
        <translation>%1が長すぎます。%2文字以内で入力してください。</translation>
    </message>
    <message>
        <source> Some of these characters count as two.</source>
        <translation>一部の文字は2文字分として数えます。</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateStore</name>
    <message>
        <source>patch file name</source>
        <translation>パッチファイル名</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>Chinese (Traditional)</source>
        <translation>中国語（繁体字）</translation>
    </message>
    <message>
        <source>English (U.S.)</source>
        <translation>英語（米国）</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>German</source>
        <translation>ドイツ語</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>イタリア語</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
</context>
<context>
    <name>LoginExchange</name>
    <message>
        <source>The DOC firmware version is older, please update the newest version now!!</source>
        <translation>DOCのファームウェアのバージョンが古くなっています。最新のバージョンに更新してください。</translation>
    </message>
    <message>
        <source>The setup utility version is older, please use the newest setup utility now!!</source>
        <translation>このセットアップユーティリティのバージョンが古くなっています。最新のセットアップユーティリティを使ってください。</translation>
    </message>
    <message>
        <source>The service utility version is older, please use the newest service utility now!!</source>
        <translation>この保守ユーティリティのバージョンが古くなっています。最新の保守ユーティリティを使ってください。</translation>
    </message>
</context>
<context>
    <name>NetInterfaces</name>
    <message>
        <source>has no IPv4 address</source>
        <translation>IPv4アドレスがありません</translation>
    </message>
    <message>
        <source>no such interface</source>
        <translation>そのようなインターフェイスはありません</translation>
    </message>
    <message>
        <source>is the loopback interface</source>
        <translation>ループバックインターフェイスです</translation>
    </message>
    <message>
        <source>is down</source>
        <translation>無効になっています</translation>
    </message>
    <message>
        <source>cannot broadcast</source>
        <translation>ブロードキャストできません</translation>
    </message>
</context>
<context>
    <name>OperationFields</name>
    <message>
        <source>Host information</source>
        <translation>ホスト情報</translation>
    </message>
    <message>
        <source>Local network</source>
        <translation>ローカルネットワーク</translation>
    </message>
    <message>
        <source>ISP dial-up</source>
        <translation>ISPダイヤルアップ</translation>
    </message>
    <message>
        <source>Internet address</source>
        <translation>インターネットアドレス</translation>
    </message>
    <message>
        <source>Computer Name</source>
        <translation>コンピューター名</translation>
    </message>
    <message>
        <source>Domain Name</source>
        <translation>ドメイン名</translation>
    </message>
    <message>
        <source>Workgroup</source>
        <translation>ワークグループ</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>Local IP Address</source>
        <translation>ローカルIPアドレス</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>サブネットマスク</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>ゲートウェイ</translation>
    </message>
    <message>
        <source>Enable DHCP</source>
        <translation>DHCPを有効化</translation>
    </message>
    <message>
        <source>Starting IP Address</source>
        <translation>開始IPアドレス</translation>
    </message>
    <message>
        <source>Ending IP Address</source>
        <translation>終了IPアドレス</translation>
    </message>
    <message>
        <source>Lease Time</source>
        <translation>リース期間</translation>
    </message>
    <message>
        <source>Connect ISP by using a modem dial up</source>
        <translation>モデムのダイヤルアップでISPに接続する</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Telephone Number</source>
        <translation>電話番号</translation>
    </message>
    <message>
        <source>Fixed Internet IP Address</source>
        <translation>固定のインターネットIPアドレス</translation>
    </message>
    <message>
        <source>Internet IP Address</source>
        <translation>インターネットIP</translation>
    </message>
    <message>
        <source>Primary DNS</source>
        <translation>優先DNS</translation>
    </message>
    <message>
        <source>Secondary DNS</source>
        <translation>代替DNS</translation>
    </message>
    <message>
        <source>Administrator&apos;s password</source>
        <translation>管理者パスワード</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Administration path</source>
        <translation>管理ページのパス</translation>
    </message>
    <message>
        <source>Disk mirror</source>
        <translation>ディスクミラー</translation>
    </message>
    <message>
        <source>RAID-1 disk mirror</source>
        <translation>RAID-1ディスクミラー</translation>
    </message>
    <message>
        <source>Clean the hard disk</source>
        <translation>ハードディスクの消去</translation>
    </message>
    <message>
        <source>Users Space</source>
        <translation>ユーザー領域</translation>
    </message>
    <message>
        <source>Mail Storage</source>
        <translation>メール領域</translation>
    </message>
    <message>
        <source>Web Publish</source>
        <translation>Web公開領域</translation>
    </message>
    <message>
        <source>Shared folder</source>
        <translation>共有フォルダー</translation>
    </message>
    <message>
        <source>Host IP Address</source>
        <translation>ホストIPアドレス</translation>
    </message>
    <message>
        <source>Sharing Folder Name</source>
        <translation>共有フォルダー名</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>Firmware update</source>
        <translation>ファームウェア更新</translation>
    </message>
    <message>
        <source>patch file path</source>
        <translation>パッチファイルのパス</translation>
    </message>
    <message>
        <source>patch file name</source>
        <translation>パッチファイル名</translation>
    </message>
    <message>
        <source>setup</source>
        <translation>セットアップ</translation>
    </message>
    <message>
        <source>disk mirror and partitions</source>
        <translation>ディスクミラーとパーティション</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>firmware update</source>
        <translation>ファームウェア更新</translation>
    </message>
    <message>
        <source>flash-card reset</source>
        <translation>フラッシュカードのリセット</translation>
    </message>
</context>
<context>
    <name>OtherModeNotice</name>
    <message>
        <source>KX20 Setup was started while this service wizard is open. Setup mode needs this wizard closed first: finish or cancel it, then start KX20 Setup again.</source>
        <translation>この保守ウィザードが開いている間に「KX20 セットアップ」が起動されました。セットアップモードを使うには、先にこのウィザードを閉じる必要があります。完了またはキャンセルしてから、もう一度「KX20 セットアップ」を起動してください。</translation>
    </message>
    <message>
        <source>KX20 Service was started while this setup wizard is open. Service mode needs this wizard closed first: finish or cancel it, then start KX20 Service again.</source>
        <translation>このセットアップウィザードが開いている間に「KX20 保守」が起動されました。保守モードを使うには、先にこのウィザードを閉じる必要があります。完了またはキャンセルしてから、もう一度「KX20 保守」を起動してください。</translation>
    </message>
    <message>
        <source>KX20 Service</source>
        <translation>KX20 保守</translation>
    </message>
    <message>
        <source>KX20 Setup</source>
        <translation>KX20 セットアップ</translation>
    </message>
</context>
<context>
    <name>PackageSender</name>
    <message>
        <source>The appliance refused the package: %1. The package was not sent.</source>
        <translation>アプライアンスがパッケージを拒否しました（%1）。パッケージは送信されていません。</translation>
    </message>
    <message>
        <source>The format of Setup.pkg is invalid ! Please give the correct Setup.pkg again</source>
        <translation>Setup.pkgの形式が正しくありません。正しいSetup.pkgを指定し直してください。</translation>
    </message>
    <message>
        <source>Cannot find the Setup.pkg ! Please give the correct path for Setup.pkg.</source>
        <translation>Setup.pkgが見つかりません。Setup.pkgの正しいパスを指定してください。</translation>
    </message>
    <message>
        <source>FSTAT FAILED!</source>
        <translation>パッケージファイルの情報を取得できませんでした（fstat）。</translation>
    </message>
    <message>
        <source>Patch Files (*.pkg) |*.pkg</source>
        <translation>パッチファイル (*.pkg) |*.pkg</translation>
    </message>
    <message>
        <source>The appliance does not answer. The package was not sent.</source>
        <translation>アプライアンスから応答がありません。パッケージは送信されていません。</translation>
    </message>
    <message>
        <source>The appliance refused the package. The package was not sent.</source>
        <translation>アプライアンスがパッケージを拒否しました。パッケージは送信されていません。</translation>
    </message>
    <message>
        <source>The package file could not be read to its end. Please check the file and press Finish to try again.</source>
        <translation>パッケージファイルを最後まで読み取れませんでした。ファイルを確認してから「完了」を押し、やり直してください。</translation>
    </message>
    <message>
        <source>The package file changed while it was being sent. Nothing was applied; press Finish to send it again.</source>
        <translation>送信中にパッケージファイルが変更されました。何も適用されていません。「完了」を押して、もう一度送信してください。</translation>
    </message>
    <message>
        <source>The package file is larger than 2 GiB, which the appliance cannot receive.</source>
        <translation>パッケージファイルが2 GiBを超えているため、アプライアンスが受信できません。</translation>
    </message>
</context>
<context>
    <name>PartitionRatios</name>
    <message>
        <source>Please give the %1 as a whole number of percent, such as 25.</source>
        <translation>%1は、25のような整数のパーセント値で入力してください。</translation>
    </message>
    <message>
        <source>The ratio of hard disk partition was incorrect! </source>
        <translation>ハードディスクのパーティション比率が正しくありません。</translation>
    </message>
</context>
<context>
    <name>RecordChanges</name>
    <message>
        <source>%1 (code page %2)</source>
        <translation>%1（コードページ%2）</translation>
    </message>
    <message>
        <source>code page %1</source>
        <translation>コードページ%1</translation>
    </message>
    <message>
        <source>(not reported)</source>
        <translation>（報告なし）</translation>
    </message>
    <message>
        <source>on</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>(hidden)</source>
        <translation>（非表示）</translation>
    </message>
    <message>
        <source>(changed)</source>
        <translation>（変更あり）</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>（空）</translation>
    </message>
</context>
<context>
    <name>RecordChecks</name>
    <message>
        <source>Please input the Host Name.
</source>
        <translation>コンピューター名を入力してください。
</translation>
    </message>
    <message>
        <source>Please input the Domain Name.
</source>
        <translation>ドメイン名を入力してください。
</translation>
    </message>
    <message>
        <source>Please check the IP address.
</source>
        <translation>IPアドレスを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the Netmask.
</source>
        <translation>サブネットマスクを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the Gateway.
</source>
        <translation>ゲートウェイを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the DHCP starting address.
</source>
        <translation>DHCPの開始IPアドレスを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the DHCP ending address.
</source>
        <translation>DHCPの終了IPアドレスを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the Primary DNS.
</source>
        <translation>優先DNSを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the Secondary DNS.
</source>
        <translation>代替DNSを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the Internet IP address.
</source>
        <translation>インターネットIPアドレスを確認してください。
</translation>
    </message>
    <message>
        <source>Please check the Subnet Mask.
</source>
        <translation>サブネットマスクを確認してください。
</translation>
    </message>
    <message>
        <source>Please Input the Host Name and the Folder Name. 
</source>
        <translation>コンピューター名と共有フォルダー名を入力してください。
</translation>
    </message>
    <message>
        <source>Please input the patch file.
</source>
        <translation>パッチファイルを指定してください。
</translation>
    </message>
</context>
<context>
    <name>ResultText</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Cannot backup/restore to specified machine !</source>
        <translation>指定したコンピューターとの間でバックアップ・復元ができません。</translation>
    </message>
    <message>
        <source>Incorrect IP !</source>
        <translation>IPアドレスが正しくありません。</translation>
    </message>
    <message>
        <source>Cannot find the backup/restore shared folder !</source>
        <translation>バックアップ・復元用の共有フォルダーが見つかりません。</translation>
    </message>
    <message>
        <source>Incorrect username and password !</source>
        <translation>ユーザー名またはパスワードが正しくありません。</translation>
    </message>
    <message>
        <source>Unknown error during backup/restore !</source>
        <translation>バックアップ・復元中に不明なエラーが発生しました。</translation>
    </message>
    <message>
        <source>Cannot backup files to a read-only shared folder !</source>
        <translation>読み取り専用の共有フォルダーにはバックアップできません。</translation>
    </message>
    <message>
        <source>Can not find configuration file (setup.conf) !</source>
        <translation>構成ファイル（setup.conf）が見つかりません。</translation>
    </message>
    <message>
        <source>Can not open config file !</source>
        <translation>構成ファイルを開けません。</translation>
    </message>
    <message>
        <source>Version Error !</source>
        <translation>バージョンのエラーです。</translation>
    </message>
    <message>
        <source>Copyright Error !</source>
        <translation>著作権情報のエラーです。</translation>
    </message>
    <message>
        <source>tar extract failure !</source>
        <translation>tarアーカイブを展開できませんでした。</translation>
    </message>
    <message>
        <source>DOC reset password failure !</source>
        <translation>DOCのパスワードをリセットできませんでした。</translation>
    </message>
    <message>
        <source>DOC reset shadow password failure</source>
        <translation>DOCのシャドウパスワードをリセットできませんでした。</translation>
    </message>
    <message>
        <source>DOC reset samba password failure !</source>
        <translation>DOCのSambaパスワードをリセットできませんでした。</translation>
    </message>
    <message>
        <source>DOC reset dataBase failure !</source>
        <translation>DOCのデータベースをリセットできませんでした。</translation>
    </message>
    <message>
        <source>DOC update failure !</source>
        <translation>DOCを更新できませんでした。</translation>
    </message>
    <message>
        <source>DOC update failure with unknown reason !</source>
        <translation>不明な理由でDOCを更新できませんでした。</translation>
    </message>
    <message>
        <source> The backed up directory (%1) mount error!
</source>
        <translation>バックアップしたディレクトリ（%1）をマウントできません。
</translation>
    </message>
    <message>
        <source> The backed up files (%1) cannot be found in the shared folder
</source>
        <translation>バックアップしたファイル（%1）が共有フォルダーに見つかりません。
</translation>
    </message>
    <message>
        <source>The appliance reported error %1. The operation may not have been carried out.</source>
        <translation>アプライアンスがエラー%1を報告しました。操作は実行されていない可能性があります。</translation>
    </message>
</context>
<context>
    <name>SettingsExchange</name>
    <message>
        <source>The package transmission fail !</source>
        <translation>パッケージを送信できませんでした。</translation>
    </message>
</context>
<context>
    <name>SettingsSaver</name>
    <message>
        <source>Save the passwords in the settings file too?

Yes: the file holds them as they were typed, and only you can read it.
No: the file holds every other setting; the passwords are typed again when the file is used.</source>
        <translation>パスワードも設定ファイルに保存しますか？

はい：入力したとおりのパスワードを保存します。ファイルはあなただけが読み取れます。
いいえ：パスワード以外の設定をすべて保存します。ファイルを使うときにパスワードを入力し直します。</translation>
    </message>
    <message>
        <source>Settings Files (*.json) |*.json|All Files (*.*) |*.*||</source>
        <translation>設定ファイル (*.json) |*.json|すべてのファイル (*.*) |*.*||</translation>
    </message>
    <message>
        <source>The settings were not saved: %1.

Choose another file or folder and save again.</source>
        <translation>設定を保存できませんでした（%1）。

別のファイルまたはフォルダーを選んで、もう一度保存してください。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Settings saved to %1</source>
        <translation>設定を%1に保存しました</translation>
    </message>
    <message>
        <source>, with the passwords (only you can read the file).</source>
        <translation>（パスワードを含みます。ファイルはあなただけが読み取れます）。</translation>
    </message>
    <message>
        <source>, without passwords.</source>
        <translation>（パスワードは含みません）。</translation>
    </message>
    <message>
        <source> Left out, not text in this language: %1.</source>
        <translation>この言語の文字で表せないため省いた項目：%1。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>TransportMessage</name>
    <message>
        <source>The request did not reach %1: %2.</source>
        <translation>要求が%1に届きませんでした（%2）。</translation>
    </message>
    <message>
        <source>The request did not reach %1 on %2: %3.</source>
        <translation>要求が%2から%1に届きませんでした（%3）。</translation>
    </message>
    <message>
        <source>The request did not reach %1: only %2 of its %3 bytes were sent.</source>
        <translation>要求が%1に届きませんでした。%3バイトのうち%2バイトしか送信されませんでした。</translation>
    </message>
    <message>
        <source>The request did not reach %1 on %2: only %3 of its %4 bytes were sent.</source>
        <translation>要求が%2から%1に届きませんでした。%4バイトのうち%3バイトしか送信されませんでした。</translation>
    </message>
    <message>
        <source>This computer has no route there: connect it to the appliance&apos;s network, or name that network&apos;s broadcast address with --broadcast.</source>
        <translation>このコンピューターからそこへの経路がありません。アプライアンスのネットワークに接続するか、そのネットワークのブロードキャストアドレスを--broadcastで指定してください。</translation>
    </message>
    <message>
        <source>The interface is gone: check the network connection, then search again.</source>
        <translation>インターフェイスがなくなりました。ネットワーク接続を確認してから、再検索してください。</translation>
    </message>
    <message>
        <source>The datagram is larger than the network can carry.</source>
        <translation>データグラムが、ネットワークで送れる大きさを超えています。</translation>
    </message>
    <message>
        <source>Check the computer&apos;s network connection, then try again.</source>
        <translation>このコンピューターのネットワーク接続を確認してから、やり直してください。</translation>
    </message>
    <message>
        <source>UDP port 7789 of this computer, where the answers arrive, could not be taken: %1.</source>
        <translation>応答を受け取るこのコンピューターのUDPポート7789を使えませんでした（%1）。</translation>
    </message>
    <message>
        <source>No answer can be received: close the wizard and start it again.</source>
        <translation>応答を受信できません。ウィザードを閉じて、もう一度起動してください。</translation>
    </message>
    <message>
        <source>... and %1 more.</source>
        <translation>…ほかに%1件。</translation>
    </message>
    <message>
        <source>The system refused the request socket: %1.</source>
        <translation>システムが要求用のソケットを拒否しました（%1）。</translation>
    </message>
    <message>
        <source>No request can leave: close the wizard and start it again.</source>
        <translation>要求を送信できません。ウィザードを閉じて、もう一度起動してください。</translation>
    </message>
    <message>
        <source>A firewall of this computer refuses it: let UDP to port 7788 out (see &quot;No appliance found&quot; in man kx20-setup).</source>
        <translation>このコンピューターのファイアウォールが拒否しています。UDPポート7788への送信を許可してください（man kx20-setup の「No appliance found」を参照）。</translation>
    </message>
    <message>
        <source>Another program holds it; find it with: ss -ulpn &apos;sport = :7789&apos; (see &quot;Bind error&quot; in man kx20-setup).</source>
        <translation>ほかのプログラムが使っています。次のコマンドで確認できます：ss -ulpn &apos;sport = :7789&apos;（man kx20-setup の「Bind error」を参照）。</translation>
    </message>
</context>
</TS>
