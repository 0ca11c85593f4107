; JavaScript sources.
[Language]
NAME=JavaScript
EXTENSIONS=js mjs cjs jsx
DEFAULT_EXTENSION=js
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=JavaScript File
INCLUDE_IN_LIST=1
LEXER=cpp
OUTLINE=javascript
LINE_COMMENT=//
BLOCK_COMMENT_START=/*
BLOCK_COMMENT_END=*/

[Keywords]
; 0: keywords
0=abstract arguments async await boolean break byte case catch char class const continue debugger default
0=delete do double else enum export extends false final finally float for from function get goto if implements
0=import in instanceof int interface let long native new null of package private protected public return set
0=short static super switch synchronized this throw throws transient true try typeof undefined var void
0=volatile while with yield
; 1: built-in objects and globals
1=Array ArrayBuffer BigInt Boolean DataView Date Error EvalError Function Infinity Intl JSON Map Math NaN
1=Number Object Promise Proxy RangeError ReferenceError Reflect RegExp Set String Symbol SyntaxError TypeError
1=URIError WeakMap WeakSet console decodeURI decodeURIComponent document encodeURI encodeURIComponent
1=globalThis isFinite isNaN navigator parseFloat parseInt window
; 2: documentation comment tags
2=author class constructor deprecated example exports fileoverview function lends link member memberof module
2=namespace override param private property protected public readonly requires returns see since static
2=throws todo type typedef version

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
9=fore:#808000
10=fore:#000000
11=fore:#000000
12=fore:#000000 back:#FFD0D0
14=fore:#800080
15=fore:#008080 italic
16=fore:#2B91AF
17=fore:#008080 bold
18=fore:#FF0000
19=fore:#2B91AF
20=fore:#A31515
