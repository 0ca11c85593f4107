; HTML pages, with the scripts they embed.
[Language]
NAME=HTML
EXTENSIONS=htm html shtml shtm xhtml hta
DEFAULT_EXTENSION=html
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=HTML Document
INCLUDE_IN_LIST=1
LEXER=hypertext
OUTLINE=html
LINE_COMMENT=
BLOCK_COMMENT_START=<!--
BLOCK_COMMENT_END=-->

[Keywords]
; 0: elements and attributes (lower case: the lexer folds HTML names)
0=a abbr acronym address applet area article aside audio b base basefont bdi bdo big blockquote body br button
0=canvas caption center cite code col colgroup data datalist dd del details dfn dialog dir div dl dt em embed
0=fieldset figcaption figure font footer form frame frameset h1 h2 h3 h4 h5 h6 head header hgroup hr html i
0=iframe img input ins kbd label legend li link main map mark menu meta meter nav noframes noscript object ol
0=optgroup option output p param picture pre progress q rp rt ruby s samp script search section select slot
0=small source span strike strong style sub summary sup svg table tbody td template textarea tfoot th thead
0=time title tr track tt u ul var video wbr
0=abbr accept accept-charset accesskey action align alink allow alt archive async autocapitalize autocomplete
0=autofocus autoplay background bgcolor border cellpadding cellspacing char charoff charset checked cite class
0=classid clear code codebase codetype color cols colspan compact content contenteditable controls coords
0=crossorigin data datetime declare decoding default defer dir dirname disabled download draggable enctype
0=enterkeyhint face for form formaction formenctype formmethod formnovalidate formtarget frame frameborder
0=headers height hidden high href hreflang hspace http-equiv id inert inputmode integrity ismap itemprop
0=itemscope itemtype kind label lang language list loading longdesc loop low marginheight marginwidth max
0=maxlength media method min minlength multiple muted name nohref noresize noshade novalidate nowrap object
0=open optimum pattern ping placeholder playsinline popover poster preload profile readonly referrerpolicy rel
0=required rev reversed role rows rowspan rules sandbox scheme scope scrolling selected shape size sizes span
0=spellcheck src srcdoc srclang srcset standby start step style summary tabindex target text title translate
0=type usemap valign value valuetype version vlink vspace width wrap
0=onabort onafterprint onbeforeprint onbeforeunload onblur oncanplay onchange onclick oncontextmenu oncopy
0=oncut ondblclick ondrag ondragend ondragenter ondragleave ondragover ondragstart ondrop onerror onfocus
0=oninput oninvalid onkeydown onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover
0=onmouseup onpaste onreset onresize onscroll onselect onsubmit onunload
; 1: JavaScript
1=abstract async await boolean break byte case catch char class const continue debugger default delete do
1=double else enum export extends false final finally float for function get goto if implements import in
1=instanceof int interface let long native new null of package private protected public return set short
1=static super switch synchronized this throw throws transient true try typeof undefined var void volatile
1=while with yield

; 5: SGML and DTD declarations
5=DOCTYPE ELEMENT ATTLIST ENTITY NOTATION PCDATA CDATA EMPTY ANY SYSTEM PUBLIC NDATA IGNORE INCLUDE

[Styles]
32=fore:#000000 back:#FFFFFF
0=fore:#000000
1=fore:#000080
2=fore:#FF0000
3=fore:#008080
4=fore:#C00000
5=fore:#800080
6=fore:#0000C0
7=fore:#0000C0
8=fore:#800080
9=fore:#808080 italic
10=fore:#800000
11=fore:#000080
12=fore:#0000FF
13=fore:#0000FF
14=fore:#000080
17=fore:#FF8000
18=fore:#0000FF
19=fore:#FF00FF
21=fore:#000080 back:#EFEFFF
22=fore:#000080 back:#EFEFFF
23=fore:#006600 back:#EFEFFF
24=fore:#800000 back:#EFEFFF
25=fore:#800000 back:#EFEFFF
26=fore:#800000 back:#FF8080
27=fore:#000033 back:#EFEFFF
28=fore:#333333 back:#EFEFFF
29=fore:#808000 back:#EFEFFF
; JavaScript inside the page
40=fore:#7F7F00
41=fore:#000000
42=fore:#008000 italic
43=fore:#008000 italic
44=fore:#008080 italic
45=fore:#FF8000
46=fore:#000000
47=fore:#0000FF bold
48=fore:#A31515
49=fore:#A31515
50=fore:#000000
51=fore:#000000 back:#FFD0D0
52=fore:#800080
