<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AccountEditor</name>
        <message>
            <source>Edit Account</source>
            <translation>Konto bearbeiten</translation>
        </message>
        <message>
            <source> Account attributes </source>
            <translation> Kontoeigenschaften </translation>
        </message>
        <message>
            <source>Account name:</source>
            <translation>Kontoname:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>E-mail address:</source>
            <translation>E-Mail-Adresse:</translation>
        </message>
        <message>
            <source>Admin level:</source>
            <translation>Admin-Stufe:</translation>
        </message>
        <message>
            <source>Admin worlds:</source>
            <translation>Admin-Welten:</translation>
        </message>
        <message>
            <source>Banned</source>
            <translation>Gesperrt</translation>
        </message>
        <message>
            <source>Load only</source>
            <translation>Nur laden</translation>
        </message>
        <message>
            <source>Ban time:</source>
            <translation>Sperrzeit:</translation>
        </message>
        <message>
            <source>Ban-Reason:</source>
            <translation>Sperrgrund:</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;Apply</source>
            <translation>Ü&amp;bernehmen</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>account record</source>
            <translation>Kontodatensatz</translation>
        </message>
    </context>
    <context>
        <name>AccountProblems</name>
        <message>
            <source>The account name is too long to be sent: at most 223 characters.</source>
            <translation>Der Kontoname ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
        <message>
            <source>The password is too long to be sent: at most 223 characters.</source>
            <translation>Das Passwort ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
        <message>
            <source>The e-mail address is too long to be sent: at most 223 characters.</source>
            <translation>Die E-Mail-Adresse ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
        <message>
            <source>The admin worlds text is too long to be sent: at most 223 characters.</source>
            <translation>Der Text der Admin-Welten ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
        <message>
            <source>The admin level must be between 0 and 223.</source>
            <translation>Die Admin-Stufe muss zwischen 0 und 223 liegen.</translation>
        </message>
        <message>
            <source>The Quarvins are too many to be sent: at most 2097151.</source>
            <translation>Zu viele Quarvins zum Senden: höchstens 2097151.</translation>
        </message>
        <message>
            <source>The glove power is too high to be sent: at most 223.</source>
            <translation>Die Handschuhstärke ist zu hoch zum Senden: höchstens 223.</translation>
        </message>
        <message>
            <source>The attributes are too long to be sent: shorten the image, animation or level names.</source>
            <translation>Die Eigenschaften sind zu lang zum Senden: Kürzen Sie die Bild-, Animations- oder Levelnamen.</translation>
        </message>
        <message>
            <source>There are too many weapons to be sent: at most 223.</source>
            <translation>Zu viele Waffen zum Senden: höchstens 223.</translation>
        </message>
        <message>
            <source>There are too many NPC script flags to be sent: at most 16383.</source>
            <translation>Zu viele NPC-Skript-Flags zum Senden: höchstens 16383.</translation>
        </message>
        <message>
            <source>A weapon name is too long to be sent: at most 223 characters.</source>
            <translation>Ein Waffenname ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
        <message>
            <source>An NPC script flag is too long to be sent: at most 223 characters.</source>
            <translation>Ein NPC-Skript-Flag ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
    </context>
    <context>
        <name>AccountsListWindow</name>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
        <message>
            <source>DB Accounts List</source>
            <translation>Kontenliste der Datenbank</translation>
        </message>
        <message>
            <source>Accounts</source>
            <translation>Konten</translation>
        </message>
        <message>
            <source>Filter accounts</source>
            <translation>Konten filtern</translation>
        </message>
        <message>
            <source>Shows only the accounts whose name contains the text; Down moves into the list</source>
            <translation>Zeigt nur die Konten, deren Name den Text enthält; Pfeil nach unten wechselt in die Liste</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>&amp;Get Accounts List</source>
            <translation>Konten&amp;liste holen</translation>
        </message>
        <message>
            <source>&amp;Add</source>
            <translation>&amp;Hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;Edit Account</source>
            <translation>Konto &amp;bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Attributes</source>
            <translation>&amp;Eigenschaften bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Rights</source>
            <translation>&amp;Rechte bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Comments</source>
            <translation>K&amp;ommentare bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Ban</source>
            <translation>S&amp;perre bearbeiten</translation>
        </message>
        <message>
            <source>Re&amp;set</source>
            <translation>&amp;Zurücksetzen</translation>
        </message>
        <message>
            <source>Do you really want to delete the account "%1" ?</source>
            <translation>Wollen Sie das Konto "%1" wirklich löschen?</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
        <message>
            <source>&amp;Journal for this account</source>
            <translation>&amp;Journal zu diesem Konto</translation>
        </message>
    </context>
    <context>
        <name>AccountsQueryDialog</name>
        <message>
            <source>Get Accounts List</source>
            <translation>Kontenliste holen</translation>
        </message>
        <message>
            <source> Account specification </source>
            <translation> Kontoauswahl </translation>
        </message>
        <message>
            <source>Variables usage examples: email='xxx', adminlevel=1, adminworlds like '%all%', onyload=1, blocked=1</source>
            <translation>Beispiele für Variablen: email='xxx', adminlevel=1, adminworlds like '%all%', onyload=1, blocked=1</translation>
        </message>
        <message>
            <source>Account name description:</source>
            <translation>Muster des Kontonamens:</translation>
        </message>
        <message>
            <source>example: Varn%</source>
            <translation>Beispiel: Varn%</translation>
        </message>
        <message>
            <source>Conditions:</source>
            <translation>Bedingungen:</translation>
        </message>
        <message>
            <source>example: adminlevel&gt;0</source>
            <translation>Beispiel: adminlevel&gt;0</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;Get List</source>
            <translation>&amp;Liste holen</translation>
        </message>
        <message>
            <source>query</source>
            <translation>Abfrage</translation>
        </message>
    </context>
    <context>
        <name>AddClassDialog</name>
        <message>
            <source>Add Class</source>
            <translation>Klasse hinzufügen</translation>
        </message>
        <message>
            <source> Class attributes </source>
            <translation> Klasseneigenschaften </translation>
        </message>
        <message>
            <source>Add Weapon</source>
            <translation>Waffe hinzufügen</translation>
        </message>
        <message>
            <source> Weapon attributes </source>
            <translation> Waffeneigenschaften </translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>&amp;Add</source>
            <translation>&amp;Hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>AddNpcDialog</name>
        <message>
            <source>Add NPC</source>
            <translation>NPC hinzufügen</translation>
        </message>
        <message>
            <source> NPC attributes </source>
            <translation> NPC-Eigenschaften </translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>ID:</source>
            <translation>ID:</translation>
        </message>
        <message>
            <source>Type:</source>
            <translation>Typ:</translation>
        </message>
        <message>
            <source>Scripter:</source>
            <translation>Skripter:</translation>
        </message>
        <message>
            <source>Starting level:</source>
            <translation>Start-Level:</translation>
        </message>
        <message>
            <source>x:</source>
            <translation>x:</translation>
        </message>
        <message>
            <source>y:</source>
            <translation>y:</translation>
        </message>
        <message>
            <source>&amp;Add</source>
            <translation>&amp;Hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>NPC</source>
            <translation>NPC</translation>
        </message>
    </context>
    <context>
        <name>AdminMessageDialog</name>
        <message>
            <source>Send Message</source>
            <translation>Nachricht senden</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>Nachricht</translation>
        </message>
        <message>
            <source>Type in the message that you want to send and press 'send' to do it. Only trusted administrator (or higher) can send toall-Messages.</source>
            <translation>Geben Sie die Nachricht ein, die Sie senden möchten, und drücken Sie 'Senden'. Nur vertrauenswürdige Administratoren (oder höher) können Toall-Nachrichten senden.</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>Senden</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Send Message To %1</source>
            <translation>Nachricht senden an %1</translation>
        </message>
        <message>
            <source>Send Message To All</source>
            <translation>Nachricht an alle senden</translation>
        </message>
        <message>
            <source>message</source>
            <translation>Nachricht</translation>
        </message>
    </context>
    <context>
        <name>BanEditor</name>
        <message>
            <source>Local Ban</source>
            <translation>Lokale Sperre</translation>
        </message>
        <message>
            <source> Ban Options </source>
            <translation> Sperroptionen </translation>
        </message>
        <message>
            <source>Banned</source>
            <translation>Gesperrt</translation>
        </message>
        <message>
            <source>Ban reasons:</source>
            <translation>Sperrgründe:</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Local Ban of account %1</source>
            <translation>Lokale Sperre des Kontos %1</translation>
        </message>
        <message>
            <source>ban text</source>
            <translation>Sperrtext</translation>
        </message>
    </context>
    <context>
        <name>ClassesWindow</name>
        <message>
            <source>Classes</source>
            <translation>Klassen</translation>
        </message>
        <message>
            <source>&amp;Add</source>
            <translation>&amp;Hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
    </context>
    <context>
        <name>CommentsEditor</name>
        <message>
            <source>Edit Comments</source>
            <translation>Kommentare bearbeiten</translation>
        </message>
        <message>
            <source> Comments </source>
            <translation> Kommentare </translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Comments of account %1</source>
            <translation>Kommentare zum Konto %1</translation>
        </message>
        <message>
            <source>comments text</source>
            <translation>Kommentartext</translation>
        </message>
    </context>
    <context>
        <name>ConnectFailureText</name>
        <message>
            <source>The name %1 could not be looked up within %2 s; the connection was given up.</source>
            <translation>Der Name %1 konnte nicht innerhalb von %2 s aufgelöst werden; die Verbindung wurde aufgegeben.</translation>
        </message>
        <message>
            <source>The name %1 could not be looked up (%2).</source>
            <translation>Der Name %1 konnte nicht aufgelöst werden (%2).</translation>
        </message>
    </context>
    <context>
        <name>CredentialStore</name>
        <message>
            <source>The password is kept in the desktop's keyring.</source>
            <translation>Das Passwort liegt im Schlüsselbund des Desktops.</translation>
        </message>
        <message>
            <source>No keyring answered: the password is kept in an owner-only file in %1.</source>
            <translation>Kein Schlüsselbund hat geantwortet: Das Passwort liegt in einer nur für Sie lesbaren Datei in %1.</translation>
        </message>
        <message>
            <source>Looking for the keyring…</source>
            <translation>Schlüsselbund wird gesucht …</translation>
        </message>
        <message>
            <source>The password is not kept.</source>
            <translation>Das Passwort wird nicht gespeichert.</translation>
        </message>
        <message>
            <source>The keyring refused the password: it is kept in an owner-only file in %1.</source>
            <translation>Der Schlüsselbund hat das Passwort abgelehnt: Es liegt in einer nur für Sie lesbaren Datei in %1.</translation>
        </message>
    </context>
    <context>
        <name>DesktopNotifier</name>
        <message>
            <source>Private message from %1</source>
            <translation>Private Nachricht von %1</translation>
        </message>
        <message>
            <source>Toall from %1</source>
            <translation>Toall von %1</translation>
        </message>
    </context>
    <context>
        <name>DialogButtons</name>
        <message>
            <source>&amp;Apply</source>
            <translation>Ü&amp;bernehmen</translation>
        </message>
    </context>
    <context>
        <name>DifferenceView</name>
        <message>
            <source>Difference</source>
            <translation>Unterschied</translation>
        </message>
        <message>
            <source>The two texts are the same.</source>
            <translation>Die beiden Texte sind gleich.</translation>
        </message>
        <message numerus="yes">
            <source>%n line(s) differ.</source>
            <translation>
                <numerusform>%n Zeile unterscheidet sich.</numerusform>
                <numerusform>%n Zeilen unterscheiden sich.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>EditorMode</name>
        <message>
            <source>Server. script flags</source>
            <translation>Server-Skript-Flags</translation>
        </message>
        <message>
            <source>Server options</source>
            <translation>Serveroptionen</translation>
        </message>
        <message>
            <source>Folder configuration</source>
            <translation>Ordnerkonfiguration</translation>
        </message>
        <message>
            <source>Script from Class %1</source>
            <translation>Skript der Klasse %1</translation>
        </message>
        <message>
            <source>Script from Weapon %1</source>
            <translation>Skript der Waffe %1</translation>
        </message>
        <message>
            <source>NPC Attributes</source>
            <translation>NPC-Eigenschaften</translation>
        </message>
        <message>
            <source>Script from NPC %1</source>
            <translation>Skript des NPC %1</translation>
        </message>
        <message>
            <source>Flags from NPC %1</source>
            <translation>Flags des NPC %1</translation>
        </message>
        <message>
            <source>Level Attributes</source>
            <translation>Level-Eigenschaften</translation>
        </message>
        <message>
            <source>NPC Level List</source>
            <translation>NPC-Levelliste</translation>
        </message>
        <message>
            <source>flag list</source>
            <translation>Flag-Liste</translation>
        </message>
        <message>
            <source>option list</source>
            <translation>Optionsliste</translation>
        </message>
        <message>
            <source>folder configuration</source>
            <translation>Ordnerkonfiguration</translation>
        </message>
        <message>
            <source>level list</source>
            <translation>Levelliste</translation>
        </message>
        <message>
            <source>attribute list</source>
            <translation>Eigenschaftenliste</translation>
        </message>
        <message>
            <source>script</source>
            <translation>Skript</translation>
        </message>
    </context>
    <context>
        <name>FileBrowserWindow</name>
        <message>
            <source>File Browser</source>
            <translation>Dateibrowser</translation>
        </message>
        <message>
            <source>Current folder:</source>
            <translation>Aktueller Ordner:</translation>
        </message>
        <message>
            <source>Upload...</source>
            <translation>Hochladen...</translation>
        </message>
        <message>
            <source>Folders</source>
            <translation>Ordner</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Dateien</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansehen</translation>
        </message>
        <message>
            <source>&amp;Rename</source>
            <translation>&amp;Umbenennen</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Messages</source>
            <translation>Meldungen</translation>
        </message>
        <message>
            <source>Current folder: %1</source>
            <translation>Aktueller Ordner: %1</translation>
        </message>
        <message>
            <source>file list request</source>
            <translation>Anfrage der Dateiliste</translation>
        </message>
        <message>
            <source>download request</source>
            <translation>Download-Anfrage</translation>
        </message>
        <message>
            <source>No empty filenames allowed</source>
            <translation>Leere Dateinamen sind nicht erlaubt</translation>
        </message>
        <message>
            <source>The new name is longer than 223 characters; nothing was sent.</source>
            <translation>Der neue Name ist länger als 223 Zeichen; nichts wurde gesendet.</translation>
        </message>
        <message>
            <source>A file with that name already exists</source>
            <translation>Eine Datei mit diesem Namen gibt es schon</translation>
        </message>
        <message>
            <source>No write rights for %1</source>
            <translation>Keine Schreibrechte für %1</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>rename</source>
            <translation>Umbenennung</translation>
        </message>
        <message>
            <source>Delete %1?</source>
            <translation>%1 löschen?</translation>
        </message>
        <message>
            <source>Delete %1 files from %2?</source>
            <translation>%1 Dateien aus %2 löschen?</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
        <message>
            <source>delete request</source>
            <translation>Löschanfrage</translation>
        </message>
        <message>
            <source>Upload</source>
            <translation>Hochladen</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>Alle Dateien (*)</translation>
        </message>
        <message>
            <source>move request</source>
            <translation>Verschiebeanfrage</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Cannot open file %1</source>
            <translation>Die Datei %1 kann nicht geöffnet werden</translation>
        </message>
        <message>
            <source>%1 was changed on the server since you downloaded it. Overwrite it with your copy?</source>
            <translation>%1 wurde auf dem Server geändert, seit Sie die Datei heruntergeladen haben. Mit Ihrer Fassung überschreiben?</translation>
        </message>
        <message>
            <source>Overwrite</source>
            <translation>Überschreiben</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>file</source>
            <translation>Datei</translation>
        </message>
        <message>
            <source>%1 is in Admora's own folder, which holds your settings and password; it is not uploaded.</source>
            <translation>%1 liegt in Admoras eigenem Ordner, der Ihre Einstellungen und Ihr Passwort enthält; die Datei wird nicht hochgeladen.</translation>
        </message>
        <message>
            <source>No program could open %1. The file stays there until Admora ends.</source>
            <translation>Kein Programm konnte %1 öffnen. Die Datei bleibt dort, bis Admora endet.</translation>
        </message>
        <message>
            <source>Save a &amp;copy...</source>
            <translation>&amp;Kopie speichern...</translation>
        </message>
        <message>
            <source>Open &amp;folder</source>
            <translation>&amp;Ordner öffnen</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Cannot open the folder "%1".</source>
            <translation>Der Ordner "%1" kann nicht geöffnet werden.</translation>
        </message>
        <message>
            <source>Save a copy</source>
            <translation>Kopie speichern</translation>
        </message>
        <message>
            <source>Cannot write the file "%1".</source>
            <translation>Die Datei "%1" kann nicht geschrieben werden.</translation>
        </message>
    </context>
    <context>
        <name>FileListModel</name>
        <message>
            <source>Filename</source>
            <translation>Dateiname</translation>
        </message>
        <message>
            <source>Rights</source>
            <translation>Rechte</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>Geändert</translation>
        </message>
    </context>
    <context>
        <name>FileTransfer</name>
        <message>
            <source>File %1 is too big to upload (max 64k)</source>
            <translation>Die Datei %1 ist zu groß zum Hochladen (höchstens 64k)</translation>
        </message>
        <message>
            <source>Download of %1 failed: %2 bytes arrived, the folder list gives %3</source>
            <translation>Herunterladen von %1 fehlgeschlagen: %2 Bytes kamen an, die Ordnerliste nennt %3</translation>
        </message>
        <message>
            <source>The name of %1 cannot be uploaded. %2</source>
            <translation>Der Name von %1 kann nicht hochgeladen werden. %2</translation>
        </message>
        <message>
            <source>The name of %1 is longer than 223 characters; it was not uploaded.</source>
            <translation>Der Name von %1 ist länger als 223 Zeichen; die Datei wurde nicht hochgeladen.</translation>
        </message>
        <message>
            <source>Invalid file name %1</source>
            <translation>Ungültiger Dateiname %1</translation>
        </message>
        <message>
            <source>Upload of %1 cancelled</source>
            <translation>Hochladen von %1 abgebrochen</translation>
        </message>
        <message>
            <source>Download of %1 cancelled</source>
            <translation>Herunterladen von %1 abgebrochen</translation>
        </message>
        <message>
            <source>Downloaded file %1</source>
            <translation>Datei %1 heruntergeladen</translation>
        </message>
        <message>
            <source>Downloading big file %1: %2</source>
            <translation>Große Datei %1 wird heruntergeladen: %2</translation>
        </message>
        <message>
            <source>Downloading big file %1</source>
            <translation>Große Datei %1 wird heruntergeladen</translation>
        </message>
        <message>
            <source>Download of %1 failed</source>
            <translation>Herunterladen von %1 fehlgeschlagen</translation>
        </message>
        <message>
            <source>No write rights for %1</source>
            <translation>Keine Schreibrechte für %1</translation>
        </message>
    </context>
    <context>
        <name>FindDialog</name>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Fi&amp;nd what:</source>
            <translation>&amp;Suchen nach:</translation>
        </message>
        <message>
            <source>Re&amp;place with:</source>
            <translation>&amp;Ersetzen durch:</translation>
        </message>
        <message>
            <source>Match &amp;case</source>
            <translation>&amp;Groß-/Kleinschreibung beachten</translation>
        </message>
        <message>
            <source>Match &amp;whole word only</source>
            <translation>Nur ganze &amp;Wörter</translation>
        </message>
        <message>
            <source>&amp;Find Next</source>
            <translation>&amp;Weitersuchen</translation>
        </message>
        <message>
            <source>&amp;Replace</source>
            <translation>&amp;Ersetzen</translation>
        </message>
        <message>
            <source>Replace &amp;All</source>
            <translation>&amp;Alle ersetzen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
    </context>
    <context>
        <name>GameSends</name>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
    </context>
    <context>
        <name>GameSession</name>
        <message>
            <source>Connection lost; reconnecting in %1 s</source>
            <translation>Verbindung verloren; neuer Versuch in %1 s</translation>
        </message>
        <message>
            <source>Connected again to %1</source>
            <translation>Wieder verbunden mit %1</translation>
        </message>
        <message>
            <source>nickname</source>
            <translation>Spitzname</translation>
        </message>
        <message>
            <source>login</source>
            <translation>Anmeldung</translation>
        </message>
    </context>
    <context>
        <name>GoToLineDialog</name>
        <message>
            <source>Go to Line</source>
            <translation>Gehe zu Zeile</translation>
        </message>
        <message>
            <source>&amp;Line number (1 - %1):</source>
            <translation>&amp;Zeilennummer (1 - %1):</translation>
        </message>
        <message>
            <source>Line number</source>
            <translation>Zeilennummer</translation>
        </message>
    </context>
    <context>
        <name>HistoryLines</name>
        <message>
            <source>unknown:</source>
            <translation>unbekannt:</translation>
        </message>
    </context>
    <context>
        <name>HistoryViewer</name>
        <message>
            <source>Server message</source>
            <translation>Servernachricht</translation>
        </message>
        <message>
            <source>History</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>Search the history</source>
            <translation>Verlauf durchsuchen</translation>
        </message>
        <message>
            <source>Open &amp;folder</source>
            <translation>&amp;Ordner öffnen</translation>
        </message>
        <message>
            <source>&amp;Save</source>
            <translation>&amp;Speichern</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>History: %1</source>
            <translation>Verlauf: %1</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Cannot open the folder "%1".</source>
            <translation>Der Ordner "%1" kann nicht geöffnet werden.</translation>
        </message>
        <message>
            <source>Save text</source>
            <translation>Text speichern</translation>
        </message>
        <message>
            <source>RTF file (*.rtf);;Text file (*.txt);;All files (*)</source>
            <translation>RTF-Datei (*.rtf);;Textdatei (*.txt);;Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Cannot write the file "%1".</source>
            <translation>Die Datei "%1" kann nicht geschrieben werden.</translation>
        </message>
        <message>
            <source>Search (F3: next)</source>
            <translation>Suchen (F3: weiter)</translation>
        </message>
        <message>
            <source>No match</source>
            <translation>Kein Treffer</translation>
        </message>
        <message>
            <source>Search the history (F3: next)</source>
            <translation>Verlauf durchsuchen (F3: weiter)</translation>
        </message>
    </context>
    <context>
        <name>InputFeedback</name>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
    </context>
    <context>
        <name>Journal</name>
        <message>
            <source>The shared journal %1 cannot be reached (%2): rows wait here until it can.</source>
            <translation>Das gemeinsame Journal %1 ist nicht erreichbar (%2): Die Einträge warten hier, bis es wieder geht.</translation>
        </message>
        <message>
            <source>The shared journal %1 can be reached again.</source>
            <translation>Das gemeinsame Journal %1 ist wieder erreichbar.</translation>
        </message>
        <message>
            <source>the file cannot be opened</source>
            <translation>die Datei kann nicht geöffnet werden</translation>
        </message>
        <message>
            <source>it was written by a later version of Admora</source>
            <translation>sie wurde von einer neueren Version von Admora geschrieben</translation>
        </message>
        <message>
            <source>The journal %1 was damaged; it was moved to %2 and a new one started.</source>
            <translation>Das Journal %1 war beschädigt; es wurde nach %2 verschoben und ein neues begonnen.</translation>
        </message>
        <message>
            <source>The journal %1 cannot be written (%2): actions go ahead without being recorded.</source>
            <translation>Das Journal %1 kann nicht geschrieben werden (%2): Aktionen laufen weiter, ohne aufgezeichnet zu werden.</translation>
        </message>
    </context>
    <context>
        <name>JournalDetailsDialog</name>
        <message>
            <source>Journal entry</source>
            <translation>Journaleintrag</translation>
        </message>
        <message>
            <source>The journal knows no before and after of this action.</source>
            <translation>Das Journal kennt kein Vorher und Nachher dieser Aktion.</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>When: %1</source>
            <translation>Wann: %1</translation>
        </message>
        <message>
            <source>Who: %1</source>
            <translation>Wer: %1</translation>
        </message>
        <message>
            <source>Written by the database role: %1</source>
            <translation>Geschrieben von der Datenbankrolle: %1</translation>
        </message>
        <message>
            <source>Where: %1 (list server %2)</source>
            <translation>Wo: %1 (Listenserver %2)</translation>
        </message>
        <message>
            <source>What: %1</source>
            <translation>Was: %1</translation>
        </message>
        <message>
            <source>On: %1</source>
            <translation>Am: %1</translation>
        </message>
        <message>
            <source>Summary: %1</source>
            <translation>Zusammenfassung: %1</translation>
        </message>
        <message>
            <source>Before</source>
            <translation>Vorher</translation>
        </message>
        <message>
            <source>After</source>
            <translation>Nachher</translation>
        </message>
        <message>
            <source>&amp;Revert…</source>
            <translation>&amp;Zurücknehmen …</translation>
        </message>
    </context>
    <context>
        <name>JournalKind</name>
        <message>
            <source>Toall</source>
            <translation>Toall</translation>
        </message>
        <message>
            <source>Private message</source>
            <translation>Private Nachricht</translation>
        </message>
        <message>
            <source>Admin message</source>
            <translation>Admin-Nachricht</translation>
        </message>
        <message>
            <source>Warp</source>
            <translation>Warp</translation>
        </message>
        <message>
            <source>Disconnect</source>
            <translation>Trennen</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Zurücksetzen</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Account edit</source>
            <translation>Konto bearbeitet</translation>
        </message>
        <message>
            <source>Rights edit</source>
            <translation>Rechte bearbeitet</translation>
        </message>
        <message>
            <source>Comments edit</source>
            <translation>Kommentare bearbeitet</translation>
        </message>
        <message>
            <source>Ban edit</source>
            <translation>Sperre bearbeitet</translation>
        </message>
        <message>
            <source>Attributes edit</source>
            <translation>Eigenschaften bearbeitet</translation>
        </message>
        <message>
            <source>Account created</source>
            <translation>Konto angelegt</translation>
        </message>
        <message>
            <source>Account deleted</source>
            <translation>Konto gelöscht</translation>
        </message>
        <message>
            <source>File upload</source>
            <translation>Datei hochgeladen</translation>
        </message>
        <message>
            <source>File download</source>
            <translation>Datei heruntergeladen</translation>
        </message>
        <message>
            <source>File delete</source>
            <translation>Datei gelöscht</translation>
        </message>
        <message>
            <source>File rename</source>
            <translation>Datei umbenannt</translation>
        </message>
        <message>
            <source>File move</source>
            <translation>Datei verschoben</translation>
        </message>
        <message>
            <source>Folder created</source>
            <translation>Ordner angelegt</translation>
        </message>
        <message>
            <source>Server flags sent</source>
            <translation>Server-Flags gesendet</translation>
        </message>
        <message>
            <source>Server options sent</source>
            <translation>Serveroptionen gesendet</translation>
        </message>
        <message>
            <source>Folder configuration sent</source>
            <translation>Ordnerkonfiguration gesendet</translation>
        </message>
        <message>
            <source>NPC script sent</source>
            <translation>NPC-Skript gesendet</translation>
        </message>
        <message>
            <source>NPC flags sent</source>
            <translation>NPC-Flags gesendet</translation>
        </message>
        <message>
            <source>Level list sent</source>
            <translation>Levelliste gesendet</translation>
        </message>
        <message>
            <source>NPC added</source>
            <translation>NPC hinzugefügt</translation>
        </message>
        <message>
            <source>NPC removed</source>
            <translation>NPC entfernt</translation>
        </message>
        <message>
            <source>NPC warped</source>
            <translation>NPC gewarpt</translation>
        </message>
        <message>
            <source>Class changed</source>
            <translation>Klasse geändert</translation>
        </message>
        <message>
            <source>Weapon changed</source>
            <translation>Waffe geändert</translation>
        </message>
        <message>
            <source>Revert</source>
            <translation>Zurücknehmen</translation>
        </message>
    </context>
    <context>
        <name>JournalModel</name>
        <message>
            <source>When</source>
            <translation>Wann</translation>
        </message>
        <message>
            <source>Who</source>
            <translation>Wer</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>Kind</source>
            <translation>Art</translation>
        </message>
        <message>
            <source>Target</source>
            <translation>Ziel</translation>
        </message>
        <message>
            <source>Summary</source>
            <translation>Zusammenfassung</translation>
        </message>
    </context>
    <context>
        <name>JournalReverter</name>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The server did not say what the value is now; nothing was reverted.</source>
            <translation>Der Server hat den jetzigen Wert nicht genannt; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>The game server is not connected; nothing was reverted.</source>
            <translation>Der Spielserver ist nicht verbunden; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>The value from before cannot be sent as it is; nothing was reverted.</source>
            <translation>Der frühere Wert kann so nicht gesendet werden; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>Reverted: %1 (%2)</source>
            <translation>Zurückgenommen: %1 (%2)</translation>
        </message>
        <message>
            <source>The revert could not be sent; nothing was reverted.</source>
            <translation>Die Rücknahme konnte nicht gesendet werden; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>More than one NPC is named %1; nothing was reverted.</source>
            <translation>Mehr als ein NPC heißt %1; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>No NPC named %1 is on the NPC server now; nothing was reverted.</source>
            <translation>Auf dem NPC-Server ist jetzt kein NPC namens %1; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>The NPC server is not connected; nothing was reverted.</source>
            <translation>Der NPC-Server ist nicht verbunden; nichts wurde zurückgenommen.</translation>
        </message>
        <message>
            <source>A password the action set stays as it is: the journal never keeps one.</source>
            <translation>Ein Passwort, das die Aktion gesetzt hat, bleibt, wie es ist: Das Journal speichert nie eines.</translation>
        </message>
        <message>
            <source>Kills, deaths, online time and the other counts stay as they are now.</source>
            <translation>Kills, Tode, Online-Zeit und die anderen Zählwerte bleiben, wie sie jetzt sind.</translation>
        </message>
        <message>
            <source>The weapon keeps the image it has now.</source>
            <translation>Die Waffe behält das Bild, das sie jetzt hat.</translation>
        </message>
    </context>
    <context>
        <name>JournalWindow</name>
        <message>
            <source>%1 is not open; connect to it to revert this action.</source>
            <translation>%1 ist nicht geöffnet; verbinden Sie sich damit, um diese Aktion zurückzunehmen.</translation>
        </message>
        <message>
            <source>Journal</source>
            <translation>Journal</translation>
        </message>
        <message>
            <source>Server filter</source>
            <translation>Filter nach Server</translation>
        </message>
        <message>
            <source>Any server</source>
            <translation>Jeder Server</translation>
        </message>
        <message>
            <source>Kind filter</source>
            <translation>Filter nach Art</translation>
        </message>
        <message>
            <source>Any kind</source>
            <translation>Jede Art</translation>
        </message>
        <message>
            <source>Target filter</source>
            <translation>Filter nach Ziel</translation>
        </message>
        <message>
            <source>Any target</source>
            <translation>Jedes Ziel</translation>
        </message>
        <message>
            <source>Text filter</source>
            <translation>Filter nach Text</translation>
        </message>
        <message>
            <source>Any text</source>
            <translation>Jeder Text</translation>
        </message>
        <message>
            <source>&amp;From:</source>
            <translation>&amp;Von:</translation>
        </message>
        <message>
            <source>From date</source>
            <translation>Ab Datum</translation>
        </message>
        <message>
            <source>&amp;To:</source>
            <translation>&amp;Bis:</translation>
        </message>
        <message>
            <source>To date</source>
            <translation>Bis Datum</translation>
        </message>
        <message>
            <source>&amp;Server:</source>
            <translation>&amp;Server:</translation>
        </message>
        <message>
            <source>&amp;Kind:</source>
            <translation>&amp;Art:</translation>
        </message>
        <message>
            <source>T&amp;arget:</source>
            <translation>&amp;Ziel:</translation>
        </message>
        <message>
            <source>Te&amp;xt:</source>
            <translation>Te&amp;xt:</translation>
        </message>
        <message>
            <source>Number of actions</source>
            <translation>Anzahl der Aktionen</translation>
        </message>
        <message>
            <source>Staff actions</source>
            <translation>Aktionen der Mitarbeiter</translation>
        </message>
        <message>
            <source>&amp;Details…</source>
            <translation>&amp;Einzelheiten …</translation>
        </message>
        <message>
            <source>&amp;Export…</source>
            <translation>E&amp;xportieren …</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Counting…</source>
            <translation>Wird gezählt …</translation>
        </message>
        <message>
            <source>action</source>
            <translation>Aktion</translation>
        </message>
        <message>
            <source>actions</source>
            <translation>Aktionen</translation>
        </message>
        <message>
            <source>Export journal</source>
            <translation>Journal exportieren</translation>
        </message>
        <message>
            <source>CSV file (*.csv)</source>
            <translation>CSV-Datei (*.csv)</translation>
        </message>
        <message>
            <source>Exporting…</source>
            <translation>Wird exportiert …</translation>
        </message>
        <message>
            <source>the journal cannot be read</source>
            <translation>das Journal kann nicht gelesen werden</translation>
        </message>
        <message>
            <source>Exported %1 to %2</source>
            <translation>%1 nach %2 exportiert</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The journal could not be exported to %1: %2</source>
            <translation>Das Journal konnte nicht nach %1 exportiert werden: %2</translation>
        </message>
    </context>
    <context>
        <name>ListCountText</name>
        <message>
            <source>account</source>
            <translation>Konto</translation>
        </message>
        <message>
            <source>accounts</source>
            <translation>Konten</translation>
        </message>
        <message>
            <source>%1 of %2 %3</source>
            <translation>%1 von %2 %3</translation>
        </message>
        <message>
            <source>player</source>
            <translation>Spieler</translation>
        </message>
        <message>
            <source>players</source>
            <translation>Spieler</translation>
        </message>
    </context>
    <context>
        <name>LocalNpcsDialog</name>
        <message>
            <source>Dump variables</source>
            <translation>Variablen ausgeben</translation>
        </message>
        <message>
            <source> Level </source>
            <translation> Level </translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>&amp;Get NPC attributes</source>
            <translation>NPC-Eigenschaften &amp;holen</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>level name</source>
            <translation>Levelname</translation>
        </message>
    </context>
    <context>
        <name>LoginDialog</name>
        <message>
            <source>Start Quarv Server Admora</source>
            <translation>Quarv Server Admora starten</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Optionen</translation>
        </message>
        <message>
            <source>Nickname:</source>
            <translation>Spitzname:</translation>
        </message>
        <message>
            <source>Account name:</source>
            <translation>Kontoname:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>Remember password</source>
            <translation>Passwort merken</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>List server:</source>
            <translation>Listenserver:</translation>
        </message>
        <message>
            <source>host:port</source>
            <translation>Host:Port</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The list server is a host name or address, and after a ":" its port (1 to 65535) when it is not the one used so far.</source>
            <translation>Der Listenserver ist ein Hostname oder eine Adresse, nach einem ":" mit seinem Port (1 bis 65535), wenn es nicht der bisherige ist.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
        <message>
            <source>QServer2 Admora 2002/05/02</source>
            <translation>QServer2 Admora 2002/05/02</translation>
        </message>
        <message>
            <source>Command line</source>
            <translation>Befehlszeile</translation>
        </message>
        <message>
            <source>Enter sends the line to the servers; Up and Down bring back the lines sent before</source>
            <translation>Eingabe sendet die Zeile an die Server; Pfeil hoch und runter holen die zuvor gesendeten Zeilen zurück</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Protokoll</translation>
        </message>
        <message>
            <source>Show Admora</source>
            <translation>Admora zeigen</translation>
        </message>
        <message>
            <source>Log out</source>
            <translation>Abmelden</translation>
        </message>
        <message>
            <source>Connected to NPC-Server</source>
            <translation>Mit NPC-Server verbunden</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Decompression error!</source>
            <translation>Fehler beim Entpacken!</translation>
        </message>
        <message>
            <source>Server: </source>
            <translation>Server: </translation>
        </message>
        <message>
            <source>Players:</source>
            <translation>Spieler:</translation>
        </message>
        <message>
            <source>Reconnect now</source>
            <translation>Jetzt neu verbinden</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Player List</source>
            <translation>Spielerliste</translation>
        </message>
        <message>
            <source>Accounts List</source>
            <translation>Kontenliste</translation>
        </message>
        <message>
            <source>toall:'s</source>
            <translation>toall:'s</translation>
        </message>
        <message>
            <source>File Manager</source>
            <translation>Dateimanager</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Optionen</translation>
        </message>
        <message>
            <source>Server. Scripting Flags</source>
            <translation>Server-Skript-Flags</translation>
        </message>
        <message>
            <source>Server Options</source>
            <translation>Serveroptionen</translation>
        </message>
        <message>
            <source>Folder Configuration</source>
            <translation>Ordnerkonfiguration</translation>
        </message>
        <message>
            <source>NPC List</source>
            <translation>NPC-Liste</translation>
        </message>
        <message>
            <source>Weapons</source>
            <translation>Waffen</translation>
        </message>
        <message>
            <source>Classes</source>
            <translation>Klassen</translation>
        </message>
        <message>
            <source>Local NPCs</source>
            <translation>Lokale NPCs</translation>
        </message>
        <message>
            <source>NPC Level List</source>
            <translation>NPC-Levelliste</translation>
        </message>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
        <message>
            <source> (connecting ...)</source>
            <translation> (wird verbunden ...)</translation>
        </message>
        <message>
            <source>Quarv: %1 player(s)</source>
            <translation>Quarv: %1 Spieler</translation>
        </message>
        <message>
            <source>Connection lost, reconnecting ...</source>
            <translation>Verbindung verloren, wird neu verbunden ...</translation>
        </message>
        <message>
            <source>Connection lost, reconnecting in %1 s (attempt %2)</source>
            <translation>Verbindung verloren, neuer Versuch in %1 s (Versuch %2)</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>Cannot connect to the server!</source>
            <translation>Keine Verbindung zum Server möglich!</translation>
        </message>
        <message>
            <source>login</source>
            <translation>Anmeldung</translation>
        </message>
        <message>
            <source>You have been disconnected!</source>
            <translation>Ihre Verbindung wurde getrennt!</translation>
        </message>
        <message>
            <source>Quarv Admora</source>
            <translation>Quarv Admora</translation>
        </message>
        <message>
            <source>Players: %1</source>
            <translation>Spieler: %1</translation>
        </message>
        <message>
            <source>Save log...</source>
            <translation>Protokoll speichern...</translation>
        </message>
        <message>
            <source>Save log</source>
            <translation>Protokoll speichern</translation>
        </message>
        <message>
            <source>Text file (*.txt);;All files (*)</source>
            <translation>Textdatei (*.txt);;Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Cannot write the file "%1".</source>
            <translation>Die Datei "%1" kann nicht geschrieben werden.</translation>
        </message>
        <message>
            <source>Send %1 lines?</source>
            <translation>%1 Zeilen senden?</translation>
        </message>
        <message>
            <source>line</source>
            <translation>Zeile</translation>
        </message>
        <message>
            <source>There is no system tray to keep Admora in. Log out?</source>
            <translation>Es gibt keinen Infobereich, in dem Admora bleiben kann. Abmelden?</translation>
        </message>
        <message>
            <source>&amp;Journal</source>
            <translation>&amp;Journal</translation>
        </message>
    </context>
    <context>
        <name>MainWindowArt</name>
        <message>
            <source>remote administration</source>
            <translation>Fernverwaltung</translation>
        </message>
    </context>
    <context>
        <name>MessageDocument</name>
        <message>
            <source>[image not shown]</source>
            <translation>[Bild nicht angezeigt]</translation>
        </message>
    </context>
    <context>
        <name>MessageHistory</name>
        <message>
            <source>Cannot create the folder "%1".</source>
            <translation>Der Ordner "%1" kann nicht angelegt werden.</translation>
        </message>
        <message>
            <source>The message with %1 could not be written to the history: %2</source>
            <translation>Die Nachricht mit %1 konnte nicht in den Verlauf geschrieben werden: %2</translation>
        </message>
    </context>
    <context>
        <name>NotificationThrottle</name>
        <message>
            <source>1 more message arrived.</source>
            <translation>1 weitere Nachricht ist eingegangen.</translation>
        </message>
        <message>
            <source>%1 more messages arrived.</source>
            <translation>%1 weitere Nachrichten sind eingegangen.</translation>
        </message>
    </context>
    <context>
        <name>NpcListModel</name>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Typ</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Level</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
    </context>
    <context>
        <name>NpcListWindow</name>
        <message>
            <source>NPC List</source>
            <translation>NPC-Liste</translation>
        </message>
        <message>
            <source>NPCs</source>
            <translation>NPCs</translation>
        </message>
        <message>
            <source>&amp;Add</source>
            <translation>&amp;Hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;View Attributes</source>
            <translation>Eigenschaften &amp;ansehen</translation>
        </message>
        <message>
            <source>&amp;Edit Script</source>
            <translation>&amp;Skript bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Flags</source>
            <translation>&amp;Flags bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Reset</source>
            <translation>&amp;Zurücksetzen</translation>
        </message>
        <message>
            <source>&amp;Warp</source>
            <translation>&amp;Warpen</translation>
        </message>
        <message>
            <source>&amp;Update Level</source>
            <translation>Level a&amp;ktualisieren</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
        <message>
            <source>Do you really want to delete the npc "%1" ?</source>
            <translation>Wollen Sie den NPC "%1" wirklich löschen?</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
    </context>
    <context>
        <name>OptionsDialog</name>
        <message>
            <source>Options</source>
            <translation>Optionen</translation>
        </message>
        <message>
            <source> Player list options</source>
            <translation> Optionen der Spielerliste</translation>
        </message>
        <message>
            <source>Ignore mass messages</source>
            <translation>Massennachrichten ignorieren</translation>
        </message>
        <message>
            <source>Don't use HTML for PMs</source>
            <translation>Kein HTML in privaten Nachrichten</translation>
        </message>
        <message>
            <source>No images in PMs</source>
            <translation>Keine Bilder in privaten Nachrichten</translation>
        </message>
        <message>
            <source>Nickname:</source>
            <translation>Spitzname:</translation>
        </message>
        <message>
            <source>Go in away mode when closing playerlist</source>
            <translation>Beim Schließen der Spielerliste auf abwesend schalten</translation>
        </message>
        <message>
            <source> Client options</source>
            <translation> Client-Optionen</translation>
        </message>
        <message>
            <source>Desktop notifications for messages</source>
            <translation>Desktop-Benachrichtigungen für Nachrichten</translation>
        </message>
        <message>
            <source>Time stamps in the toall window and the log</source>
            <translation>Zeitstempel im Toall-Fenster und im Protokoll</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The nickname is too long to be sent: at most 223 characters.</source>
            <translation>Der Spitzname ist zu lang zum Senden: höchstens 223 Zeichen.</translation>
        </message>
        <message>
            <source>option</source>
            <translation>Option</translation>
        </message>
        <message>
            <source>Reopen the open servers at the next start</source>
            <translation>Beim nächsten Start die geöffneten Server wieder öffnen</translation>
        </message>
    </context>
    <context>
        <name>PlayerAttributesEditor</name>
        <message>
            <source>Edit Account</source>
            <translation>Konto bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source> Stats </source>
            <translation> Werte </translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>Last IP:</source>
            <translation>Letzte IP:</translation>
        </message>
        <message>
            <source>Kills:</source>
            <translation>Siege:</translation>
        </message>
        <message>
            <source>Deaths:</source>
            <translation>Tode:</translation>
        </message>
        <message>
            <source>Online secs:</source>
            <translation>Online-Sekunden:</translation>
        </message>
        <message>
            <source>Rating:</source>
            <translation>Wertung:</translation>
        </message>
        <message>
            <source>Ratingdev.:</source>
            <translation>Wertungsabw.:</translation>
        </message>
        <message>
            <source> Player look </source>
            <translation> Aussehen des Spielers </translation>
        </message>
        <message>
            <source>Head image:</source>
            <translation>Kopfbild:</translation>
        </message>
        <message>
            <source>Body image:</source>
            <translation>Körperbild:</translation>
        </message>
        <message>
            <source>Animation:</source>
            <translation>Animation:</translation>
        </message>
        <message>
            <source>Skincolor:</source>
            <translation>Hautfarbe:</translation>
        </message>
        <message>
            <source>Coatcolor:</source>
            <translation>Mantelfarbe:</translation>
        </message>
        <message>
            <source>Sleevecolor:</source>
            <translation>Ärmelfarbe:</translation>
        </message>
        <message>
            <source>Shoecolor:</source>
            <translation>Schuhfarbe:</translation>
        </message>
        <message>
            <source>Beltcolor:</source>
            <translation>Gürtelfarbe:</translation>
        </message>
        <message>
            <source> Player properties </source>
            <translation> Spielereigenschaften </translation>
        </message>
        <message>
            <source>Level:</source>
            <translation>Level:</translation>
        </message>
        <message>
            <source>x:</source>
            <translation>x:</translation>
        </message>
        <message>
            <source>y:</source>
            <translation>y:</translation>
        </message>
        <message>
            <source>Hearts:</source>
            <translation>Herzen:</translation>
        </message>
        <message>
            <source>Fullhearts:</source>
            <translation>Volle Herzen:</translation>
        </message>
        <message>
            <source>AP:</source>
            <translation>AP:</translation>
        </message>
        <message>
            <source>MP:</source>
            <translation>MP:</translation>
        </message>
        <message>
            <source>Quarvins:</source>
            <translation>Quarvins:</translation>
        </message>
        <message>
            <source>Glove:</source>
            <translation>Handschuh:</translation>
        </message>
        <message>
            <source>Bombs:</source>
            <translation>Bomben:</translation>
        </message>
        <message>
            <source>Arrows:</source>
            <translation>Pfeile:</translation>
        </message>
        <message>
            <source>Sword:</source>
            <translation>Schwert:</translation>
        </message>
        <message>
            <source>img:</source>
            <translation>Bild:</translation>
        </message>
        <message>
            <source>Shield:</source>
            <translation>Schild:</translation>
        </message>
        <message>
            <source>male</source>
            <translation>männlich</translation>
        </message>
        <message>
            <source>Weapons enabled</source>
            <translation>Waffen erlaubt</translation>
        </message>
        <message>
            <source>Spin attack</source>
            <translation>Drehangriff</translation>
        </message>
        <message>
            <source>Opened chests</source>
            <translation>Geöffnete Truhen</translation>
        </message>
        <message>
            <source>'fill' selected chests</source>
            <translation>Ausgewählte Truhen 'füllen'</translation>
        </message>
        <message>
            <source>Opened chests:</source>
            <translation>Geöffnete Truhen:</translation>
        </message>
        <message>
            <source>Weapons:</source>
            <translation>Waffen:</translation>
        </message>
        <message>
            <source>NPC script flags:</source>
            <translation>NPC-Skript-Flags:</translation>
        </message>
        <message>
            <source>Edit Account on server %1</source>
            <translation>Konto auf dem Server bearbeiten: %1</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>attributes record</source>
            <translation>Eigenschaftsdatensatz</translation>
        </message>
    </context>
    <context>
        <name>PlayerListModel</name>
        <message>
            <source>Nickname</source>
            <translation>Spitzname</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>Konto</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Level</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
    </context>
    <context>
        <name>PlayerListWindow</name>
        <message>
            <source>Nickname</source>
            <translation>Spitzname</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>Konto</translation>
        </message>
        <message>
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Level</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Player statistics</source>
            <translation>Spielerstatistik</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>Filter players</source>
            <translation>Spieler filtern</translation>
        </message>
        <message>
            <source>Shows only the players whose nickname, account or ID contains the text; Down moves into the list</source>
            <translation>Zeigt nur die Spieler, deren Spitzname, Konto oder ID den Text enthält; Pfeil nach unten wechselt in die Liste</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>Spieler</translation>
        </message>
        <message>
            <source>Status:</source>
            <translation>Status:</translation>
        </message>
        <message>
            <source>&amp;Admin Message To All</source>
            <translation>&amp;Admin-Nachricht an alle</translation>
        </message>
        <message>
            <source>&amp;Private Message To All</source>
            <translation>&amp;Private Nachricht an alle</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;Private Message</source>
            <translation>&amp;Private Nachricht</translation>
        </message>
        <message>
            <source>&amp;History</source>
            <translation>&amp;Verlauf</translation>
        </message>
        <message>
            <source>&amp;Edit Attributes</source>
            <translation>&amp;Eigenschaften bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Rights</source>
            <translation>&amp;Rechte bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Comments</source>
            <translation>K&amp;ommentare bearbeiten</translation>
        </message>
        <message>
            <source>Edit &amp;Ban</source>
            <translation>S&amp;perre bearbeiten</translation>
        </message>
        <message>
            <source>Re&amp;set</source>
            <translation>&amp;Zurücksetzen</translation>
        </message>
        <message>
            <source>Edit &amp;Account</source>
            <translation>&amp;Konto bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Warp</source>
            <translation>&amp;Warpen</translation>
        </message>
        <message>
            <source>&amp;Update Level</source>
            <translation>Level a&amp;ktualisieren</translation>
        </message>
        <message>
            <source>Admin &amp;Message</source>
            <translation>Admin-&amp;Nachricht</translation>
        </message>
        <message>
            <source>&amp;Disconnect</source>
            <translation>&amp;Trennen</translation>
        </message>
        <message>
            <source>C&amp;opy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>&amp;Nicknames</source>
            <translation>&amp;Spitznamen</translation>
        </message>
        <message>
            <source>&amp;Accounts</source>
            <translation>&amp;Konten</translation>
        </message>
        <message>
            <source>&amp;IDs</source>
            <translation>&amp;IDs</translation>
        </message>
        <message>
            <source>Do you really want to reset the attributes of "%1" ?</source>
            <translation>Wollen Sie die Eigenschaften von "%1" wirklich zurücksetzen?</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
        <message>
            <source>to selected</source>
            <translation>an die Ausgewählten</translation>
        </message>
        <message>
            <source>to all</source>
            <translation>an alle</translation>
        </message>
        <message>
            <source>status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>&amp;Journal for this account</source>
            <translation>&amp;Journal zu diesem Konto</translation>
        </message>
    </context>
    <context>
        <name>PrivateMessageWindow</name>
        <message>
            <source>Message</source>
            <translation>Nachricht</translation>
        </message>
        <message>
            <source>Ctrl+Enter sends; Ctrl+Tab leaves the text</source>
            <translation>Strg+Eingabe sendet; Strg+Tab verlässt den Text</translation>
        </message>
        <message>
            <source>Send Message</source>
            <translation>Nachricht senden</translation>
        </message>
        <message>
            <source>Read Message</source>
            <translation>Nachricht lesen</translation>
        </message>
        <message>
            <source>To : </source>
            <translation>An : </translation>
        </message>
        <message>
            <source>From : </source>
            <translation>Von : </translation>
        </message>
        <message>
            <source>Enter Message:</source>
            <translation>Nachricht eingeben:</translation>
        </message>
        <message>
            <source>Message:</source>
            <translation>Nachricht:</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;History</source>
            <translation>&amp;Verlauf</translation>
        </message>
        <message>
            <source>&amp;Send</source>
            <translation>&amp;Senden</translation>
        </message>
        <message>
            <source>&amp;Reply</source>
            <translation>&amp;Antworten</translation>
        </message>
        <message>
            <source>Message: (could not be written to the history; see the log)</source>
            <translation>Nachricht: (konnte nicht in den Verlauf geschrieben werden; siehe Protokoll)</translation>
        </message>
        <message>
            <source>message</source>
            <translation>Nachricht</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The message was sent.</source>
            <translation>Die Nachricht wurde gesendet.</translation>
        </message>
        <message>
            <source>%1 has left; the message was not sent.</source>
            <translation>%1 ist gegangen; die Nachricht wurde nicht gesendet.</translation>
        </message>
        <message>
            <source>%1 have left; the message was not sent.</source>
            <translation>%1 sind gegangen; die Nachricht wurde nicht gesendet.</translation>
        </message>
        <message>
            <source>The message was sent, but not to %1: they have left.</source>
            <translation>Die Nachricht wurde gesendet, aber nicht an %1: Sie sind gegangen.</translation>
        </message>
    </context>
    <context>
        <name>ProgramFolder</name>
        <message>
            <source>Other users could read the program folder %1; it is now yours only.</source>
            <translation>Andere Benutzer konnten den Programmordner %1 lesen; jetzt gehört er nur Ihnen.</translation>
        </message>
    </context>
    <context>
        <name>ProgressNote</name>
        <message>
            <source>Short Message</source>
            <translation>Kurze Nachricht</translation>
        </message>
    </context>
    <context>
        <name>RevertDialog</name>
        <message>
            <source>Revert</source>
            <translation>Zurücknehmen</translation>
        </message>
        <message>
            <source>Changed since the action: its after, and the value now</source>
            <translation>Seit der Aktion geändert: ihr Nachher und der jetzige Wert</translation>
        </message>
        <message>
            <source>&amp;Revert</source>
            <translation>&amp;Zurücknehmen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Someone has changed this since the action. Overwrite the value it has now with the one from before the action?</source>
            <translation>Jemand hat dies seit der Aktion geändert. Den jetzigen Wert mit dem von vor der Aktion überschreiben?</translation>
        </message>
        <message>
            <source>Send the value from before the action to the server?</source>
            <translation>Den Wert von vor der Aktion an den Server senden?</translation>
        </message>
        <message>
            <source>After the action</source>
            <translation>Nach der Aktion</translation>
        </message>
        <message>
            <source>Now</source>
            <translation>Jetzt</translation>
        </message>
        <message>
            <source>After the revert</source>
            <translation>Nach der Rücknahme</translation>
        </message>
    </context>
    <context>
        <name>RightBits</name>
        <message>
            <source>Warpto x y</source>
            <translation>Warp zu x y</translation>
        </message>
        <message>
            <source>Warpto player</source>
            <translation>Warp zu Spieler</translation>
        </message>
        <message>
            <source>Warp players</source>
            <translation>Spieler warpen</translation>
        </message>
        <message>
            <source>Update level</source>
            <translation>Level aktualisieren</translation>
        </message>
        <message>
            <source>Disconnect players</source>
            <translation>Spieler trennen</translation>
        </message>
        <message>
            <source>View player attributes</source>
            <translation>Spielereigenschaften ansehen</translation>
        </message>
        <message>
            <source>Set player attributes</source>
            <translation>Spielereigenschaften setzen</translation>
        </message>
        <message>
            <source>Set the own attributes</source>
            <translation>Eigene Eigenschaften setzen</translation>
        </message>
        <message>
            <source>Reset attributes</source>
            <translation>Eigenschaften zurücksetzen</translation>
        </message>
        <message>
            <source>Admin message</source>
            <translation>Admin-Nachricht</translation>
        </message>
        <message>
            <source>Change rights</source>
            <translation>Rechte ändern</translation>
        </message>
        <message>
            <source>Ban players</source>
            <translation>Spieler sperren</translation>
        </message>
        <message>
            <source>Change comments</source>
            <translation>Kommentare ändern</translation>
        </message>
        <message>
            <source>Invisble on playerlist</source>
            <translation>Unsichtbar in der Spielerliste</translation>
        </message>
        <message>
            <source>Change staff accounts</source>
            <translation>Mitarbeiterkonten ändern</translation>
        </message>
        <message>
            <source>Set server flags</source>
            <translation>Server-Flags setzen</translation>
        </message>
        <message>
            <source>Change server options</source>
            <translation>Serveroptionen ändern</translation>
        </message>
        <message>
            <source>Edit folder configuration</source>
            <translation>Ordnerkonfiguration bearbeiten</translation>
        </message>
        <message>
            <source>Edit Folder Rights</source>
            <translation>Ordnerrechte bearbeiten</translation>
        </message>
        <message>
            <source>NPC-Control</source>
            <translation>NPC-Steuerung</translation>
        </message>
    </context>
    <context>
        <name>RightsEditor</name>
        <message>
            <source>Edit Rights</source>
            <translation>Rechte bearbeiten</translation>
        </message>
        <message>
            <source> Account rights </source>
            <translation> Kontorechte </translation>
        </message>
        <message>
            <source>Account name:</source>
            <translation>Kontoname:</translation>
        </message>
        <message>
            <source>IP range:</source>
            <translation>IP-Bereich:</translation>
        </message>
        <message>
            <source>Presets:</source>
            <translation>Vorlagen:</translation>
        </message>
        <message>
            <source> Folder rights </source>
            <translation> Ordnerrechte </translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The folder rights are too long to send: at most %1 bytes fit.</source>
            <translation>Die Ordnerrechte sind zu lang zum Senden: höchstens %1 Bytes passen.</translation>
        </message>
        <message>
            <source>rights record</source>
            <translation>Rechtedatensatz</translation>
        </message>
    </context>
    <context>
        <name>SendFailureText</name>
        <message>
            <source>The NPC server is not connected.</source>
            <translation>Der NPC-Server ist nicht verbunden.</translation>
        </message>
        <message>
            <source>The game server is not connected.</source>
            <translation>Der Spielserver ist nicht verbunden.</translation>
        </message>
        <message>
            <source>This %1 is too large to send in one message (the limit is 64 KB after compression).</source>
            <translation>Dies (%1) ist zu groß für eine Nachricht (die Grenze liegt bei 64 KB nach dem Packen).</translation>
        </message>
        <message>
            <source>list server</source>
            <translation>Listenserver</translation>
        </message>
        <message>
            <source>game server</source>
            <translation>Spielserver</translation>
        </message>
        <message>
            <source>NPC server</source>
            <translation>NPC-Server</translation>
        </message>
        <message>
            <source>The list server is not connected.</source>
            <translation>Der Listenserver ist nicht verbunden.</translation>
        </message>
        <message>
            <source>This %1 holds a line break, which the %2 would read as the start of another message; nothing was sent.</source>
            <translation>Dies (%1) enthält einen Zeilenumbruch, den der %2 als Beginn einer weiteren Nachricht lesen würde; nichts wurde gesendet.</translation>
        </message>
        <message>
            <source>This %1 holds a line break, which the server would read as the start of another message; nothing was sent.</source>
            <translation>Dies (%1) enthält einen Zeilenumbruch, den der Server als Beginn einer weiteren Nachricht lesen würde; nichts wurde gesendet.</translation>
        </message>
    </context>
    <context>
        <name>SentActionRecorder</name>
        <message>
            <source>NPC %1 added</source>
            <translation>NPC %1 hinzugefügt</translation>
        </message>
        <message>
            <source>NPC %1 deleted</source>
            <translation>NPC %1 gelöscht</translation>
        </message>
        <message>
            <source>NPC %1 warped to %2</source>
            <translation>NPC %1 gewarpt nach %2</translation>
        </message>
        <message>
            <source>NPC %1 reset</source>
            <translation>NPC %1 zurückgesetzt</translation>
        </message>
        <message>
            <source>Weapon %1 deleted</source>
            <translation>Waffe %1 gelöscht</translation>
        </message>
        <message>
            <source>%1 warped to %2</source>
            <translation>%1 gewarpt nach %2</translation>
        </message>
        <message>
            <source>%1 at %2, %3</source>
            <translation>%1 bei %2, %3</translation>
        </message>
        <message>
            <source>%1 disconnected</source>
            <translation>%1 getrennt</translation>
        </message>
        <message>
            <source>Attributes of %1 reset</source>
            <translation>Eigenschaften von %1 zurückgesetzt</translation>
        </message>
        <message>
            <source>Own status set to %1</source>
            <translation>Eigener Status auf %1 gesetzt</translation>
        </message>
        <message>
            <source>Account %1 created</source>
            <translation>Konto %1 angelegt</translation>
        </message>
        <message>
            <source>Account %1 changed</source>
            <translation>Konto %1 geändert</translation>
        </message>
        <message>
            <source>, with a new password</source>
            <translation>, mit neuem Passwort</translation>
        </message>
        <message>
            <source>Account %1 deleted</source>
            <translation>Konto %1 gelöscht</translation>
        </message>
        <message>
            <source>Stored attributes set</source>
            <translation>Gespeicherte Eigenschaften gesetzt</translation>
        </message>
        <message>
            <source>Rights of %1 set</source>
            <translation>Rechte von %1 gesetzt</translation>
        </message>
        <message>
            <source>Comments of %1 set</source>
            <translation>Kommentare zu %1 gesetzt</translation>
        </message>
        <message>
            <source>%1 banned</source>
            <translation>%1 gesperrt</translation>
        </message>
        <message>
            <source>Ban of %1 lifted or kept off</source>
            <translation>Sperre von %1 aufgehoben oder nicht gesetzt</translation>
        </message>
        <message>
            <source>Download of %1</source>
            <translation>Herunterladen von %1</translation>
        </message>
        <message>
            <source>%1 deleted</source>
            <translation>%1 gelöscht</translation>
        </message>
        <message>
            <source>%1 renamed to %2</source>
            <translation>%1 umbenannt in %2</translation>
        </message>
        <message>
            <source>Upload of %1 (%2)</source>
            <translation>Hochladen von %1 (%2)</translation>
        </message>
        <message numerus="yes">
            <source>%n file(s) moved to %1</source>
            <translation>
                <numerusform>%n Datei nach %1 verschoben</numerusform>
                <numerusform>%n Dateien nach %1 verschoben</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n file(s) moved from %1 to %2</source>
            <translation>
                <numerusform>%n Datei von %1 nach %2 verschoben</numerusform>
                <numerusform>%n Dateien von %1 nach %2 verschoben</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Private message of %n character(s)</source>
            <translation>
                <numerusform>Private Nachricht mit %n Zeichen</numerusform>
                <numerusform>Private Nachricht mit %n Zeichen</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>ServerListWindow</name>
        <message>
            <source>Server List</source>
            <translation>Serverliste</translation>
        </message>
        <message>
            <source> Active Servers </source>
            <translation> Aktive Server </translation>
        </message>
        <message>
            <source>Active servers</source>
            <translation>Aktive Server</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>Spieler</translation>
        </message>
        <message>
            <source>&amp;Connect</source>
            <translation>&amp;Verbinden</translation>
        </message>
        <message>
            <source>C&amp;ancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Quarv Server List</source>
            <translation>Quarv-Serverliste</translation>
        </message>
        <message>
            <source>Connecting to server ...</source>
            <translation>Verbindung zum Server wird aufgebaut ...</translation>
        </message>
        <message>
            <source>login</source>
            <translation>Anmeldung</translation>
        </message>
        <message>
            <source>Getting server list ...</source>
            <translation>Serverliste wird geholt ...</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Decompression error!</source>
            <translation>Fehler beim Entpacken!</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>The server "%1" is not in the server list.</source>
            <translation>Der Server "%1" steht nicht in der Serverliste.</translation>
        </message>
        <message>
            <source>The connection to the list server %1 could not be established!</source>
            <translation>Die Verbindung zum Listenserver %1 konnte nicht hergestellt werden!</translation>
        </message>
        <message>
            <source>The connection could not be established!</source>
            <translation>Die Verbindung konnte nicht hergestellt werden!</translation>
        </message>
    </context>
    <context>
        <name>SessionTexts</name>
        <message>
            <source>connecting</source>
            <translation>wird verbunden</translation>
        </message>
        <message>
            <source>1 player</source>
            <translation>1 Spieler</translation>
        </message>
        <message>
            <source>%1 players</source>
            <translation>%1 Spieler</translation>
        </message>
        <message>
            <source>reconnecting in %1 s</source>
            <translation>neuer Versuch in %1 s</translation>
        </message>
        <message>
            <source>ended</source>
            <translation>beendet</translation>
        </message>
        <message>
            <source>%1 player(s)</source>
            <translation>%1 Spieler</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>%1 — %2</source>
            <translation>%1 — %2</translation>
        </message>
        <message>
            <source>Quarv</source>
            <translation>Quarv</translation>
        </message>
        <message>
            <source>Quarv: %1 player(s)</source>
            <translation>Quarv: %1 Spieler</translation>
        </message>
    </context>
    <context>
        <name>TextEditorWindow</name>
        <message>
            <source>A revert changed this text on the server; Send would replace it.</source>
            <translation>Eine Rücknahme hat diesen Text auf dem Server geändert; Senden würde ihn ersetzen.</translation>
        </message>
        <message>
            <source>RTF file (*.rtf)</source>
            <translation>RTF-Datei (*.rtf)</translation>
        </message>
        <message>
            <source>Text file (*.txt)</source>
            <translation>Textdatei (*.txt)</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Serverflag List</source>
            <translation>Server-Flag-Liste</translation>
        </message>
        <message>
            <source>Weapon image:</source>
            <translation>Waffenbild:</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>Ctrl+Tab leaves the text</source>
            <translation>Strg+Tab verlässt den Text</translation>
        </message>
        <message>
            <source>&amp;Find</source>
            <translation>&amp;Suchen</translation>
        </message>
        <message>
            <source>&amp;Send</source>
            <translation>&amp;Senden</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>&amp;History…</source>
            <translation>&amp;Verlauf …</translation>
        </message>
        <message>
            <source>&amp;Save</source>
            <translation>&amp;Speichern</translation>
        </message>
        <message>
            <source>%1 bytes</source>
            <translation>%1 Bytes</translation>
        </message>
        <message>
            <source>Unsent changes</source>
            <translation>Ungesendete Änderungen</translation>
        </message>
        <message>
            <source>The changes to "%1" have not been sent.</source>
            <translation>Die Änderungen an "%1" wurden nicht gesendet.</translation>
        </message>
        <message>
            <source>Save text</source>
            <translation>Text speichern</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warnung</translation>
        </message>
        <message>
            <source>Sent %1 bytes at %2</source>
            <translation>%1 Bytes um %2 gesendet</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Cannot create file "%1". %2</source>
            <translation>Die Datei "%1" kann nicht angelegt werden. %2</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Search string %1 not found</source>
            <translation>Suchtext %1 nicht gefunden</translation>
        </message>
        <message>
            <source>Replaced %1 of "%2"</source>
            <translation>%1-mal "%2" ersetzt</translation>
        </message>
        <message>
            <source>%1 sent, image %2</source>
            <translation>%1 gesendet, Bild %2</translation>
        </message>
        <message>
            <source>%1 sent</source>
            <translation>%1 gesendet</translation>
        </message>
        <message>
            <source>History of %1</source>
            <translation>Verlauf von %1</translation>
        </message>
        <message>
            <source>A version was put back into the editor; it goes to the server with Send.</source>
            <translation>Eine Fassung wurde in den Editor zurückgeholt; mit Senden geht sie an den Server.</translation>
        </message>
    </context>
    <context>
        <name>TextVersionsDialog</name>
        <message>
            <source>History</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>Versions</source>
            <translation>Fassungen</translation>
        </message>
        <message>
            <source>&amp;Restore this version</source>
            <translation>Diese Fassung &amp;wiederherstellen</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>The text being edited</source>
            <translation>Der Text in Bearbeitung</translation>
        </message>
        <message>
            <source>%1, sent by %2</source>
            <translation>%1, gesendet von %2</translation>
        </message>
        <message>
            <source>Being edited</source>
            <translation>In Bearbeitung</translation>
        </message>
        <message>
            <source>Sent %1</source>
            <translation>%1 gesendet</translation>
        </message>
    </context>
    <context>
        <name>ToallWindow</name>
        <message>
            <source>Toalls</source>
            <translation>Toalls</translation>
        </message>
        <message>
            <source>Toall line</source>
            <translation>Toall-Zeile</translation>
        </message>
        <message>
            <source>Enter sends the line to every player online</source>
            <translation>Eingabe sendet die Zeile an alle Spieler, die online sind</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Toall lines</source>
            <translation>Toall-Zeilen</translation>
        </message>
        <message>
            <source>&amp;Private Message</source>
            <translation>&amp;Private Nachricht</translation>
        </message>
        <message>
            <source>&amp;History</source>
            <translation>&amp;Verlauf</translation>
        </message>
        <message>
            <source>&amp;Edit Attributes</source>
            <translation>&amp;Eigenschaften bearbeiten</translation>
        </message>
        <message>
            <source>Edit A&amp;ccount</source>
            <translation>&amp;Konto bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Admin Message</source>
            <translation>&amp;Admin-Nachricht</translation>
        </message>
        <message>
            <source>&amp;Warp</source>
            <translation>&amp;Warpen</translation>
        </message>
        <message>
            <source>&amp;Update Level</source>
            <translation>Level a&amp;ktualisieren</translation>
        </message>
        <message>
            <source>&amp;Disconnect</source>
            <translation>&amp;Trennen</translation>
        </message>
        <message>
            <source>toall line</source>
            <translation>Toall-Zeile</translation>
        </message>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
    </context>
    <context>
        <name>ToolsMenu</name>
        <message>
            <source>&amp;Tools</source>
            <translation>&amp;Werkzeuge</translation>
        </message>
        <message>
            <source>Shortcut: %1</source>
            <translation>Tastenkürzel: %1</translation>
        </message>
    </context>
    <context>
        <name>TransferList</name>
        <message>
            <source>%1 of %2</source>
            <translation>%1 von %2</translation>
        </message>
        <message>
            <source>Transfer</source>
            <translation>Übertragung</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>Fortschritt</translation>
        </message>
        <message>
            <source>Rate</source>
            <translation>Rate</translation>
        </message>
        <message>
            <source>Time left</source>
            <translation>Restzeit</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>Abgebrochen</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>Fehlgeschlagen</translation>
        </message>
        <message>
            <source>Download of %1</source>
            <translation>Herunterladen von %1</translation>
        </message>
        <message>
            <source>Upload of %1</source>
            <translation>Hochladen von %1</translation>
        </message>
        <message>
            <source>Download of %1, finished: %2</source>
            <translation>Herunterladen von %1, beendet: %2</translation>
        </message>
        <message>
            <source>Upload of %1, finished: %2</source>
            <translation>Hochladen von %1, beendet: %2</translation>
        </message>
    </context>
    <context>
        <name>TransfersPanel</name>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Transfers</source>
            <translation>Übertragungen</translation>
        </message>
        <message>
            <source>Cancel: %1</source>
            <translation>Abbrechen: %1</translation>
        </message>
    </context>
    <context>
        <name>UiServices</name>
        <message>
            <source>Send</source>
            <translation>Senden</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Verwerfen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>WarpDialog</name>
        <message>
            <source>Quick Warp</source>
            <translation>Schnell-Warp</translation>
        </message>
        <message>
            <source>Destination</source>
            <translation>Ziel</translation>
        </message>
        <message>
            <source>Level:</source>
            <translation>Level:</translation>
        </message>
        <message>
            <source>x:</source>
            <translation>x:</translation>
        </message>
        <message>
            <source>y:</source>
            <translation>y:</translation>
        </message>
        <message>
            <source>&amp;Warp</source>
            <translation>&amp;Warpen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>warp</source>
            <translation>Warp</translation>
        </message>
    </context>
    <context>
        <name>WeaponsWindow</name>
        <message>
            <source>Weapons</source>
            <translation>Waffen</translation>
        </message>
        <message>
            <source>&amp;Add</source>
            <translation>&amp;Hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Do you really want to delete the weapon "%1" ?</source>
            <translation>Wollen Sie die Waffe "%1" wirklich löschen?</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
        <message>
            <source>request</source>
            <translation>Anfrage</translation>
        </message>
    </context>
    <context>
        <name>WireText</name>
        <message>
            <source>The character "%1" (U+%2) cannot be sent: the servers take only the characters of the Windows Western code page.</source>
            <translation>Das Zeichen "%1" (U+%2) kann nicht gesendet werden: Die Server nehmen nur die Zeichen der westeuropäischen Windows-Codepage an.</translation>
        </message>
    </context>
    <context>
        <name>EditorButtons</name>
        <message>
            <source>&amp;Apply</source>
            <translation>Ü&amp;bernehmen</translation>
        </message>
    </context>
    <context>
        <name>SessionTabs</name>
        <message>
            <source>Open servers</source>
            <translation>Offene Server</translation>
        </message>
    </context>
</TS>
