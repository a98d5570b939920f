' A script host's client of the three control libraries: it creates each control by
' its class name with no container, calls members with good arguments and with bad
' ones, and writes one line per call to the file named by its first argument:
'   <call>|<Err.Number>|<Err.Description>|<Err.Source>|<result>
' The file is written as UTF-16, so the descriptions arrive whole.
Option Explicit

Dim fso, out
Set fso = CreateObject("Scripting.FileSystemObject")
Set out = fso.CreateTextFile(WScript.Arguments(0), True, True)

Sub Report(callName, result)
    out.WriteLine callName & "|" & Err.Number & "|" & Err.Description & "|" & Err.Source & "|" & result
    Err.Clear
End Sub

On Error Resume Next

Dim tabs, result, key
Set tabs = CreateObject("Lintel.q_lintel6_ctl")
Report "Lintel CreateObject", TypeName(tabs)
' Without a container the tab strip has no tab window: its tabs live in its collection.
tabs.AddTab "One"
Report "AddTab One", tabs.TabCount & " " & tabs.TabsCollection.Count
tabs.TabsCollection.Add "k2", 1, "Two", , , "k2"
Report "TabsCollection.Add Two", tabs.TabsCollection.Count
tabs.TabsCollection.Remove 99
Report "TabsCollection.Remove 99", tabs.TabsCollection.Count
result = Empty
result = tabs.TabsCollection.Item("nine").sText
Report "TabsCollection.Item nine", result
key = "K2"
result = Empty
result = tabs.TabsCollection.Item(key).sText
Report "TabsCollection.Item of a variable", result
tabs.TabAlign = 9
Report "TabAlign = 9", tabs.TabAlign
tabs.TabAlign = "left"
Report "TabAlign = left", tabs.TabAlign
key = 3
tabs.TabAlign = key
Report "TabAlign = a variable", tabs.TabAlign
tabs.AddTab "Three"
Report "AddTab at a used key", tabs.TabsCollection.Count
key = 1
tabs.TabsCollection.Remove key
Report "TabsCollection.Remove a variable", tabs.TabsCollection.Count & " " & tabs.TabsCollection.Item(1).sText

Dim icons, path, added, index
Set icons = CreateObject("Quillonlib.Quillon")
Report "Quillon CreateObject", TypeName(icons)
path = "C:\Hexaplane Script\Report.TXT"
index = Empty
index = icons.FileIconNumGetEx(path)
Report "FileIconNumGetEx of a variable", TypeName(index) & " " & path
path = "   "
index = Empty
index = icons.FileIconNumGetEx(path)
Report "FileIconNumGetEx of a blank variable", index
added = False
path = "C:\Hexaplane Script\Notes.Hxq"
index = Empty
index = icons.FileIconNumGet(path, added)
Report "FileIconNumGet with a flag variable", TypeName(added) & " " & added & " " & path
index = Empty
index = icons.FileIconNumGetEx(Array("a", "b"))
Report "FileIconNumGetEx of an array", index
index = Empty
index = icons.FileIconNumGetEx("")
Report "FileIconNumGetEx of a literal", index

Dim shots, picture
Set shots = CreateObject("Snaplib.ScreenShot")
Report "Vantor CreateObject", TypeName(shots)
shots.ScreenShotMode = 7
Report "ScreenShotMode = 7", shots.ScreenShotMode
Set picture = Nothing
Set picture = shots.Shot(1, 0)
Report "Shot 1, 0", (picture Is Nothing)
shots.Window = 0
Report "Window = 0", shots.Window
Set picture = Nothing
Set picture = shots.Shot(0)
Report "Shot 0", (picture Is Nothing)

out.Close
