; C# sources.
[Language]
NAME=C#
EXTENSIONS=cs csx
DEFAULT_EXTENSION=cs
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=C# File
INCLUDE_IN_LIST=1
LEXER=cpp
OUTLINE=csharp
LINE_COMMENT=//
BLOCK_COMMENT_START=/*
BLOCK_COMMENT_END=*/

[Keywords]
; 0: keywords
0=abstract as base bool break byte case catch char checked class const continue decimal default delegate do
0=double else enum event explicit extern false finally fixed float for foreach goto if implicit in int interface
0=internal is lock long namespace new null object operator out override params private protected public
0=readonly ref return sbyte sealed short sizeof stackalloc static string struct switch this throw true try
0=typeof uint ulong unchecked unsafe ushort using virtual void volatile while
0=add alias and ascending async await by descending dynamic equals file from get global group init into join
0=let managed nameof nint not notnull nuint on or orderby partial record remove required scoped select set
0=unmanaged value var when where with yield
; 1: common framework types
1=Action Array Boolean Byte Char Console DateTime Decimal Dictionary Double Enumerable Exception Func Guid
1=HashSet IDisposable IEnumerable IList Int16 Int32 Int64 List Math Nullable Object Span String StringBuilder
1=Task TimeSpan Type
; 2: documentation comment tags
2=c code example exception include inheritdoc list para param paramref permission remarks returns see
2=seealso summary typeparam typeparamref value
; 5: task markers in comments
5=TODO FIXME XXX HACK NOTE

[Styles]
32=fore:#000000 back:#FFFFFF
0=fore:#000000
1=fore:#008000 italic
2=fore:#008000 italic
3=fore:#008080 italic
4=fore:#FF8000
5=fore:#0000FF bold
6=fore:#A31515
7=fore:#A31515
8=fore:#800080
9=fore:#808000
10=fore:#000000
11=fore:#000000
12=fore:#000000 back:#FFD0D0
13=fore:#A31515
15=fore:#008080 italic
16=fore:#2B91AF
17=fore:#008080 bold
18=fore:#FF0000
19=fore:#2B91AF
20=fore:#A31515
21=fore:#A31515
23=fore:#008000 italic
26=fore:#FF0000 bold
27=fore:#FF00FF
