; PHP pages: HTML with PHP sections, so the HTML lexer handles both.
[Language]
NAME=PHP
EXTENSIONS=php phtml php3 php4 php5 php7 phps
DEFAULT_EXTENSION=php
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=PHP Script
INCLUDE_IN_LIST=1
LEXER=hypertext
OUTLINE=php
LINE_COMMENT=//
BLOCK_COMMENT_START=/*
BLOCK_COMMENT_END=*/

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

; 4: PHP keywords, functions and constants
4=__class__ __dir__ __file__ __function__ __halt_compiler __line__ __method__ __namespace__ __trait__ abstract
4=and array as break callable case catch class clone const continue declare default die do echo else elseif
4=empty enddeclare endfor endforeach endif endswitch endwhile enum eval exit extends false final finally fn for
4=foreach function global goto if implements include include_once instanceof insteadof interface isset list
4=match namespace new null or parent print private protected public readonly require require_once return self
4=static switch throw trait true try unset use var while xor yield
4=bool float int string iterable mixed never object void
4=array_key_exists array_keys array_map array_merge array_pop array_push array_search array_shift array_slice
4=array_splice array_values count define defined explode file_exists file_get_contents file_put_contents
4=header htmlspecialchars implode in_array is_array is_null is_numeric json_decode json_encode preg_match
4=preg_replace printf sprintf str_replace strlen strpos strtolower strtoupper substr trim urlencode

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
; PHP sections
104=fore:#00007F italic
118=fore:#000000
119=fore:#A31515
120=fore:#A31515
121=fore:#0000FF bold
122=fore:#FF8000
123=fore:#00007F
124=fore:#008000 italic
125=fore:#008000 italic
126=fore:#00007F
127=fore:#000000
