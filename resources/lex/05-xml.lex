; XML documents and the formats built on XML.
[Language]
NAME=XML
EXTENSIONS=xml xsl xslt xsd dtd svg rss atom wsdl xul plist
DEFAULT_EXTENSION=xml
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=XML Document
INCLUDE_IN_LIST=1
LEXER=xml
OUTLINE=xml
LINE_COMMENT=
BLOCK_COMMENT_START=<!--
BLOCK_COMMENT_END=-->

[Styles]
32=fore:#000000 back:#FFFFFF
0=fore:#000000
1=fore:#000080
2=fore:#000080
3=fore:#008080
4=fore:#008080
5=fore:#800080
6=fore:#0000C0
7=fore:#0000C0
8=fore:#800080
9=fore:#808080 italic
10=fore:#800000
11=fore:#000080
12=fore:#0000FF bold
13=fore:#0000FF bold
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
