<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>FieldType</name>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Integer</source>
        <translation>Inteiro</translation>
    </message>
    <message>
        <source>Auto-increment</source>
        <translation>Autoincremento</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>Lógico</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Moeda</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Data e hora</translation>
    </message>
    <message>
        <source>Long text</source>
        <translation>Texto longo</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binário</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Identifier (GUID)</source>
        <translation>Identificador (GUID)</translation>
    </message>
    <message>
        <source>Nested table</source>
        <translation>Tabela aninhada</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervalo</translation>
    </message>
</context>
<context>
    <name>TemplateFile</name>
    <message>
        <source>Cannot save the template: only files are supported</source>
        <translation>Não foi possível salvar o template: só é possível salvar em arquivo</translation>
    </message>
    <message>
        <source>No template file name is set</source>
        <translation>Nenhum arquivo de template foi informado</translation>
    </message>
    <message>
        <source>Cannot read the template %1: %2</source>
        <translation>Não foi possível ler o template %1: %2</translation>
    </message>
    <message>
        <source>Cannot save the template %1: %2</source>
        <translation>Não foi possível salvar o template %1: %2</translation>
    </message>
    <message>
        <source>Template file not found: %1</source>
        <translation>Arquivo de template não encontrado: %1</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>não é um arquivo</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permissão negada</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>o arquivo é somente leitura</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>a pasta não existe</translation>
    </message>
</context>
<context>
    <name>component</name>
    <message>
        <source>&apos;&apos;%1&apos;&apos; is not a valid component name</source>
        <translation>&apos;&apos;%1&apos;&apos; não é um nome de componente válido</translation>
    </message>
    <message>
        <source>A component named %1 already exists</source>
        <translation>Já existe um componente chamado %1</translation>
    </message>
</context>
<context>
    <name>datasets</name>
    <message>
        <source>: it is FireDAC XML storage</source>
        <translation>: é um arquivo XML do FireDAC</translation>
    </message>
    <message>
        <source>: the root element is &lt;%1&gt;</source>
        <translation>: o elemento raiz é &lt;%1&gt;</translation>
    </message>
    <message>
        <source>: &lt;METADATA&gt; has no &lt;FIELDS&gt;</source>
        <translation>: &lt;METADATA&gt; não tem &lt;FIELDS&gt;</translation>
    </message>
    <message>
        <source>: &lt;%1&gt; before &lt;METADATA&gt;</source>
        <translation>: &lt;%1&gt; antes de &lt;METADATA&gt;</translation>
    </message>
    <message>
        <source>unexpected element &lt;%1&gt; in &lt;DATAPACKET&gt;</source>
        <translation>elemento &lt;%1&gt; inesperado em &lt;DATAPACKET&gt;</translation>
    </message>
    <message>
        <source>: no &lt;METADATA&gt;</source>
        <translation>: não há &lt;METADATA&gt;</translation>
    </message>
    <message>
        <source>more than %1 fields</source>
        <translation>mais de %1 campos</translation>
    </message>
    <message>
        <source>&lt;FIELD&gt; without attrname</source>
        <translation>&lt;FIELD&gt; sem attrname</translation>
    </message>
    <message>
        <source>field &apos;%1&apos; has the unknown field type &apos;%2&apos;</source>
        <translation>o campo &apos;%1&apos; tem o tipo desconhecido &apos;%2&apos;</translation>
    </message>
    <message>
        <source>field &apos;%1&apos; has an invalid %2 &apos;%3&apos;</source>
        <translation>o campo &apos;%1&apos; tem %2 inválido &apos;%3&apos;</translation>
    </message>
    <message>
        <source>field &apos;%1&apos; is defined twice</source>
        <translation>o campo &apos;%1&apos; está definido duas vezes</translation>
    </message>
    <message>
        <source>nested field &apos;%1&apos; has no &lt;FIELDS&gt;</source>
        <translation>o campo aninhado &apos;%1&apos; não tem &lt;FIELDS&gt;</translation>
    </message>
    <message>
        <source>unexpected element &lt;%1&gt;, expected &lt;%2&gt;</source>
        <translation>elemento &lt;%1&gt; inesperado; esperava-se &lt;%2&gt;</translation>
    </message>
    <message>
        <source>invalid RowState &apos;%1&apos;</source>
        <translation>RowState inválido &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Cannot perform this operation on a closed dataset</source>
        <translation>Não é possível fazer esta operação com o conjunto de dados fechado</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>Campo &apos;%1&apos; não encontrado</translation>
    </message>
    <message>
        <source>: it is a DataSnap XML data packet</source>
        <translation>: é um pacote de dados XML do DataSnap</translation>
    </message>
    <message>
        <source>: no &lt;Manager&gt;/&lt;TableList&gt;/&lt;Table&gt;</source>
        <translation>: não há &lt;Manager&gt;/&lt;TableList&gt;/&lt;Table&gt;</translation>
    </message>
    <message>
        <source>rows before the &lt;ColumnList&gt;</source>
        <translation>linhas antes de &lt;ColumnList&gt;</translation>
    </message>
    <message>
        <source>the table has no &lt;ColumnList&gt; (saved without its structure)</source>
        <translation>a tabela não tem &lt;ColumnList&gt; (foi gravada sem a estrutura)</translation>
    </message>
    <message>
        <source>more than %1 columns</source>
        <translation>mais de %1 colunas</translation>
    </message>
    <message>
        <source>&lt;Column&gt; without Name</source>
        <translation>&lt;Column&gt; sem Name</translation>
    </message>
    <message>
        <source>column &apos;%1&apos; has the unsupported data type &apos;%2&apos;</source>
        <translation>a coluna &apos;%1&apos; tem o tipo de dado não suportado &apos;%2&apos;</translation>
    </message>
    <message>
        <source>column &apos;%1&apos; has an invalid %2 &apos;%3&apos;</source>
        <translation>a coluna &apos;%1&apos; tem %2 inválido &apos;%3&apos;</translation>
    </message>
    <message>
        <source>column &apos;%1&apos; is defined twice</source>
        <translation>a coluna &apos;%1&apos; está definida duas vezes</translation>
    </message>
    <message>
        <source>unexpected element &lt;%1&gt; in the row list</source>
        <translation>elemento &lt;%1&gt; inesperado na lista de linhas</translation>
    </message>
    <message>
        <source>cannot open the file (%1)</source>
        <translation>não foi possível abrir o arquivo (%1)</translation>
    </message>
    <message>
        <source>the file is larger than %1 bytes</source>
        <translation>o arquivo tem mais de %1 bytes</translation>
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation>%1: linha %2: %3</translation>
    </message>
    <message>
        <source>an element has more than %1 attributes</source>
        <translation>um elemento tem mais de %1 atributos</translation>
    </message>
    <message>
        <source>the file ends before the document does (truncated?)</source>
        <translation>o arquivo termina antes do documento (truncado?)</translation>
    </message>
    <message>
        <source>malformed XML: %1</source>
        <translation>XML malformado: %1</translation>
    </message>
    <message>
        <source>document type and entity declarations are not allowed</source>
        <translation>declarações de tipo de documento e de entidades não são permitidas</translation>
    </message>
    <message>
        <source>text before the root element</source>
        <translation>texto antes do elemento raiz</translation>
    </message>
    <message>
        <source>no root element</source>
        <translation>não há elemento raiz</translation>
    </message>
    <message>
        <source>elements nested deeper than %1 levels</source>
        <translation>elementos aninhados em mais de %1 níveis</translation>
    </message>
    <message>
        <source>unexpected text inside &lt;%1&gt;</source>
        <translation>texto inesperado dentro de &lt;%1&gt;</translation>
    </message>
    <message>
        <source>unexpected content</source>
        <translation>conteúdo inesperado</translation>
    </message>
    <message>
        <source>unexpected content inside a value</source>
        <translation>conteúdo inesperado dentro de um valor</translation>
    </message>
    <message>
        <source>invalid value &apos;%1&apos; for field &apos;%2&apos;</source>
        <translation>valor inválido &apos;%1&apos; para o campo &apos;%2&apos;</translation>
    </message>
    <message>
        <source>content after the root element</source>
        <translation>conteúdo depois do elemento raiz</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>o arquivo não existe</translation>
    </message>
</context>
<context>
    <name>designhost</name>
    <message>
        <source>Loading the layout...</source>
        <translation>Carregando o layout...</translation>
    </message>
    <message>
        <source>The layout was not opened.
%1</source>
        <translation>O layout não foi aberto.
%1</translation>
    </message>
</context>
<context>
    <name>dialogs</name>
    <message>
        <source>There is not enough memory.</source>
        <translation>Não há memória suficiente.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>engine</name>
    <message>
        <source>The bar code %1 was not printed for the value &quot;%2&quot;: %3.</source>
        <translation>O código de barras %1 não foi impresso para o valor &quot;%2&quot;: %3.</translation>
    </message>
    <message>
        <source>The PDF was written without the password and restrictions the layout asks for: PDF protection is not supported.</source>
        <translation>O PDF foi gravado sem a senha e as restrições que o layout pede: a proteção de PDF não é suportada.</translation>
    </message>
    <message>
        <source>The fonts were embedded in the PDF (only the characters used), although the layout asks not to embed them.</source>
        <translation>As fontes foram embutidas no PDF (só os caracteres usados), embora o layout peça para não embuti-las.</translation>
    </message>
    <message>
        <source>Cannot write the PDF %1: %2</source>
        <translation>Não foi possível gravar o PDF %1: %2</translation>
    </message>
    <message>
        <source>Generation stopped at %1 pages; the rest of the report was not generated.</source>
        <translation>A geração parou em %1 páginas; o restante do relatório não foi gerado.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>e mais %1</translation>
    </message>
    <message>
        <source>Events bound to methods of the program the layout came from are not run: %1.</source>
        <translation>Eventos ligados a métodos do programa de origem do layout não são executados: %1.</translation>
    </message>
    <message>
        <source>Variables without code that calculates them are shown empty.</source>
        <translation>As variáveis sem código que as calcule aparecem vazias.</translation>
    </message>
    <message>
        <source>Components the preview does not draw: %1.</source>
        <translation>Componentes que a visualização não desenha: %1.</translation>
    </message>
    <message>
        <source>Bar codes of an unknown type (%1) are shown as a message in a box.</source>
        <translation>Códigos de barras de tipo desconhecido (%1) aparecem como uma mensagem em um quadro.</translation>
    </message>
    <message>
        <source>%1 Bold</source>
        <translation>%1 Negrito</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 por %2</translation>
    </message>
    <message>
        <source>Fonts not installed here, drawn with faces of the same widths: %1.</source>
        <translation>Fontes não instaladas aqui, desenhadas com fontes de mesmas larguras: %1.</translation>
    </message>
    <message>
        <source>Fonts not installed here, drawn with other faces (text may take more or less room than on Windows): %1.</source>
        <translation>Fontes não instaladas aqui, desenhadas com outras fontes (o texto pode ocupar mais ou menos espaço que no Windows): %1.</translation>
    </message>
    <message>
        <source>Sub-report %1: </source>
        <translation>Sub-relatório %1: </translation>
    </message>
    <message>
        <source>declarations: line %1, column %2: %3. The code of this report is not run.</source>
        <translation>declarações: linha %1, coluna %2: %3. O código deste relatório não é executado.</translation>
    </message>
    <message>
        <source>%1: this event is not run in the preview.</source>
        <translation>%1: este evento não é executado na visualização.</translation>
    </message>
    <message>
        <source>%1: the component &apos;%2&apos; does not exist; the event is not run.</source>
        <translation>%1: o componente &apos;%2&apos; não existe; o evento não é executado.</translation>
    </message>
    <message>
        <source> (the event is not run)</source>
        <translation> (o evento não é executado)</translation>
    </message>
    <message>
        <source>%1.%2: error while running: %3</source>
        <translation>%1.%2: erro ao executar: %3</translation>
    </message>
    <message>
        <source>%1.%2: error while running (%3 times); the first: %4</source>
        <translation>%1.%2: erro ao executar (%3 vezes); o primeiro: %4</translation>
    </message>
    <message>
        <source>Message from the code: %1</source>
        <translation>Mensagem do código: %1</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>linha %1, coluna %2: %3</translation>
    </message>
    <message>
        <source>the property &apos;%1&apos; of &apos;%2&apos; cannot be read</source>
        <translation>a propriedade &apos;%1&apos; de &apos;%2&apos; não pode ser lida</translation>
    </message>
    <message>
        <source>invalid value %1 for &apos;%2.%3&apos;</source>
        <translation>valor %1 inválido para &apos;%2.%3&apos;</translation>
    </message>
    <message>
        <source>the property &apos;%1&apos; of &apos;%2&apos; cannot be changed</source>
        <translation>a propriedade &apos;%1&apos; de &apos;%2&apos; não pode ser alterada</translation>
    </message>
    <message>
        <source>indexed reading is not supported</source>
        <translation>leitura indexada não suportada</translation>
    </message>
    <message>
        <source>the field &apos;%1&apos; does not exist in &apos;%2&apos;</source>
        <translation>o campo &apos;%1&apos; não existe em &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Code 39 extended</source>
        <translation>Code 39 estendido</translation>
    </message>
    <message>
        <source>Interleaved 2 of 5</source>
        <translation>2 de 5 intercalado</translation>
    </message>
    <message>
        <source>%1 takes %2 digits (%3 with the check digit)</source>
        <translation>o %1 pede %2 dígitos (%3 com o verificador)</translation>
    </message>
    <message>
        <source>%1 takes digits only</source>
        <translation>o %1 aceita só dígitos</translation>
    </message>
    <message>
        <source>unknown bar code type: %1</source>
        <translation>tipo de código de barras desconhecido: %1</translation>
    </message>
    <message>
        <source>Code 128 A takes only capitals, digits, signs and control characters</source>
        <translation>o Code 128 A aceita só maiúsculas, dígitos, sinais e caracteres de controle</translation>
    </message>
    <message>
        <source>Code 128 B takes only visible ASCII characters</source>
        <translation>o Code 128 B aceita só caracteres ASCII visíveis</translation>
    </message>
    <message>
        <source>Code 128 C takes an even number of digits</source>
        <translation>o Code 128 C pede um número par de dígitos</translation>
    </message>
    <message>
        <source>Codabar starts and ends with A, B, C or D</source>
        <translation>o Codabar começa e termina com A, B, C ou D</translation>
    </message>
    <message>
        <source>UPC-E takes 6 or 7 digits (8 with the check digit)</source>
        <translation>o UPC-E pede 6 ou 7 dígitos (8 com o verificador)</translation>
    </message>
    <message>
        <source>Interleaved 2 of 5 with a check digit takes an odd number of digits</source>
        <translation>o 2 de 5 intercalado com dígito verificador pede um número ímpar de dígitos</translation>
    </message>
    <message>
        <source>Interleaved 2 of 5 takes an even number of digits</source>
        <translation>o 2 de 5 intercalado pede um número par de dígitos</translation>
    </message>
    <message>
        <source>the value has a length the type does not take</source>
        <translation>o valor tem um tamanho que o tipo não aceita</translation>
    </message>
    <message>
        <source>the value has characters the type does not take</source>
        <translation>o valor tem caracteres que o tipo não aceita</translation>
    </message>
    <message>
        <source>the check digit of the value is wrong</source>
        <translation>o dígito verificador do valor está errado</translation>
    </message>
    <message>
        <source>the value could not be encoded in this type</source>
        <translation>o valor não pôde ser codificado nesse tipo</translation>
    </message>
    <message>
        <source>Invalid bar code (%1)
%2</source>
        <translation>Código de barras inválido (%1)
%2</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Relatório</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Página %1</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vazio)</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>layout</name>
    <message>
        <source>The pipeline list names &quot;%1&quot;, which is not a pipeline form: layout refused.</source>
        <translation>A lista de pipelines nomeia &quot;%1&quot;, que não é um formulário de pipelines: layout recusado.</translation>
    </message>
</context>
<context>
    <name>package</name>
    <message>
        <source>Too many files for one package</source>
        <translation>Arquivos demais para um pacote</translation>
    </message>
    <message>
        <source>Cannot create the folder of %1</source>
        <translation>Não foi possível criar a pasta de %1</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>Não foi possível criar %1</translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>Não foi possível gravar %1</translation>
    </message>
    <message>
        <source>Cannot replace %1</source>
        <translation>Não foi possível substituir %1</translation>
    </message>
    <message>
        <source>Error loading library %1</source>
        <translation>Erro ao carregar a biblioteca %1</translation>
    </message>
    <message>
        <source>%1 is not a 7z library</source>
        <translation>%1 não é uma biblioteca do 7z</translation>
    </message>
    <message>
        <source>%1 is not a Format library</source>
        <translation>%1 não é uma biblioteca de formatos do 7z</translation>
    </message>
    <message>
        <source>%1 is not a supported 7z library: it has no export SysAllocString or SysFreeString</source>
        <translation>%1 não é uma biblioteca do 7z suportada: não exporta SysAllocString nem SysFreeString</translation>
    </message>
    <message>
        <source>%1 is not a supported 7z library: it has no export GetModuleProp (an older build whose interfaces have another layout)</source>
        <translation>%1 não é uma biblioteca do 7z suportada: não exporta GetModuleProp (uma versão antiga, com interfaces de outro formato)</translation>
    </message>
    <message>
        <source>%1 is not a supported 7z library: its interfaces have another layout (IUnknown with a virtual destructor)</source>
        <translation>%1 não é uma biblioteca do 7z suportada: suas interfaces têm outro formato (IUnknown com destrutor virtual)</translation>
    </message>
    <message>
        <source>%1 cannot create the 7z handler: %2</source>
        <translation>%1 não conseguiu criar o manipulador de 7z: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Não foi possível abrir %1: %2</translation>
    </message>
    <message>
        <source>Cannot read the properties of %1</source>
        <translation>Não foi possível ler as propriedades de %1</translation>
    </message>
    <message>
        <source>Cannot read the properties of %1: %2</source>
        <translation>Não foi possível ler as propriedades de %1: %2</translation>
    </message>
</context>
<context>
    <name>preview</name>
    <message>
        <source>Find text (%1); Esc clears it, Esc again leaves it</source>
        <translation>Localizar texto (%1); Esc limpa a busca, outro Esc sai da caixa</translation>
    </message>
    <message>
        <source>Close the preview (Esc)</source>
        <translation>Fechar a visualização (Esc)</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Página %1</translation>
    </message>
    <message>
        <source>Report preview</source>
        <translation>Visualizar relatório</translation>
    </message>
    <message>
        <source>Report preview - %1</source>
        <translation>Visualizar relatório - %1</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Imprimir...</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Não foi possível imprimir o relatório.</translation>
    </message>
    <message>
        <source>Print (%1)</source>
        <translation>Imprimir (%1)</translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation>Exportar PDF...</translation>
    </message>
    <message>
        <source>The PDF could not be exported.</source>
        <translation>Não foi possível exportar o PDF.</translation>
    </message>
    <message>
        <source>Export to PDF (%1)</source>
        <translation>Exportar para PDF (%1)</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Primeira página</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Page shown</source>
        <translation>Página mostrada</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Próxima página</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Zoom out (%1)</source>
        <translation>Reduzir (%1)</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Página inteira</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>Largura da página</translation>
    </message>
    <message>
        <source>Zoom in (%1)</source>
        <translation>Ampliar (%1)</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Localizar texto</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Previous match (%1)</source>
        <translation>Ocorrência anterior (%1)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Próxima</translation>
    </message>
    <message>
        <source>Next match (%1)</source>
        <translation>Próxima ocorrência (%1)</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Show or hide the page thumbnails</source>
        <translation>Mostrar ou esconder as miniaturas das páginas</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Estrutura</translation>
    </message>
    <message>
        <source>Show or hide the report&apos;s outline (groups and pages)</source>
        <translation>Mostrar ou esconder a estrutura do relatório (grupos e páginas)</translation>
    </message>
    <message>
        <source>Sample data</source>
        <translation>Dados de exemplo</translation>
    </message>
    <message>
        <source>Generates the pages with made-up records in the pipelines that have none, to see the layout with data</source>
        <translation>Gera as páginas com registros inventados nos pipelines sem registros, para ver o layout com dados</translation>
    </message>
    <message>
        <source>The preview could not be generated.</source>
        <translation>Não foi possível gerar a visualização.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>The preview could not be generated: %1</source>
        <translation>Não foi possível gerar a visualização: %1</translation>
    </message>
    <message>
        <source>Text not found: &quot;%1&quot;</source>
        <translation>Texto não encontrado: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Match %1 of %2</source>
        <translation>Ocorrência %1 de %2</translation>
    </message>
    <message>
        <source>Exporting the PDF...</source>
        <translation>Exportando o PDF...</translation>
    </message>
    <message>
        <source>Cannot write the PDF %1: %2</source>
        <translation>Não foi possível gravar o PDF %1: %2</translation>
    </message>
    <message>
        <source>PDF written to %1</source>
        <translation>PDF gravado em %1</translation>
    </message>
    <message>
        <source>The report could not be printed on the printer %1.</source>
        <translation>Não foi possível imprimir o relatório na impressora %1.</translation>
    </message>
    <message>
        <source>Report sent to the printer.</source>
        <translation>Relatório enviado para impressão.</translation>
    </message>
    <message>
        <source>This installation cannot print; export the report to PDF.</source>
        <translation>Esta instalação não tem suporte a impressão; exporte o relatório para PDF.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>No pages</source>
        <translation>Nenhuma página</translation>
    </message>
    <message>
        <source>Sample data: the pipelines have no records</source>
        <translation>Dados de exemplo: os pipelines não têm registros</translation>
    </message>
    <message>
        <source>Sample data in the pipelines without records</source>
        <translation>Dados de exemplo nos pipelines sem registros</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>de %1</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Arquivos PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>the binary signature TPF0 is missing</source>
        <translation>falta a assinatura binária TPF0</translation>
    </message>
    <message>
        <source>unexpected bytes after the root object</source>
        <translation>bytes inesperados depois do objeto raiz</translation>
    </message>
    <message>
        <source>Damaged binary template at byte %1: %2</source>
        <translation>Template binário danificado no byte %1: %2</translation>
    </message>
    <message>
        <source>the data ends too early</source>
        <translation>os dados terminam antes do esperado</translation>
    </message>
    <message>
        <source>negative length</source>
        <translation>tamanho negativo</translation>
    </message>
    <message>
        <source>nesting too deep</source>
        <translation>aninhamento profundo demais</translation>
    </message>
    <message>
        <source>the child position is not an integer</source>
        <translation>a posição do filho não é um número inteiro</translation>
    </message>
    <message>
        <source>an object without a class name</source>
        <translation>um objeto sem nome de classe</translation>
    </message>
    <message>
        <source>the class name is not an identifier</source>
        <translation>o nome da classe não é um identificador</translation>
    </message>
    <message>
        <source>a collection item does not start with a list</source>
        <translation>um item de coleção não começa com uma lista</translation>
    </message>
    <message>
        <source>unknown value type %1</source>
        <translation>tipo de valor desconhecido %1</translation>
    </message>
    <message>
        <source>The class name &quot;%1&quot; cannot be written to a template: a class name is an identifier of at most 255 bytes</source>
        <translation>O nome de classe &quot;%1&quot; não pode ser gravado num template: um nome de classe é um identificador de até 255 bytes</translation>
    </message>
    <message>
        <source>The class name %1... cannot be written to a template: without a prefix a class name is shorter than 240 bytes</source>
        <translation>O nome de classe %1... não pode ser gravado num template: sem prefixo, um nome de classe tem menos de 240 bytes</translation>
    </message>
    <message>
        <source>The name %1... is longer than 255 bytes</source>
        <translation>O nome %1... tem mais de 255 bytes</translation>
    </message>
    <message>
        <source>A value is too large for a template</source>
        <translation>Um valor é grande demais para um template</translation>
    </message>
    <message>
        <source>A property without a name cannot be written</source>
        <translation>Uma propriedade sem nome não pode ser gravada</translation>
    </message>
    <message>
        <source>A list cannot hold a Null value</source>
        <translation>Uma lista não pode conter um valor Null</translation>
    </message>
    <message>
        <source>A short string is longer than 255 bytes</source>
        <translation>Uma string curta tem mais de 255 bytes</translation>
    </message>
    <message>
        <source>A set cannot hold an empty name</source>
        <translation>Um conjunto não pode conter um nome vazio</translation>
    </message>
    <message>
        <source>A collection item&apos;s index is not an integer</source>
        <translation>O índice de um item de coleção não é um número inteiro</translation>
    </message>
    <message>
        <source>Damaged picture data</source>
        <translation>Dados de imagem danificados</translation>
    </message>
    <message>
        <source>The picture is not a JPEG, BMP, GIF or PNG file</source>
        <translation>A imagem não é um arquivo JPEG, BMP, GIF ou PNG</translation>
    </message>
    <message>
        <source>The template does not hold a report (its root is %1)</source>
        <translation>O template não contém um relatório (sua raiz é %1)</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>ausente</translation>
    </message>
    <message>
        <source>Group bands come with their group</source>
        <translation>As bandas de grupo vêm com o seu grupo</translation>
    </message>
    <message>
        <source>Cannot add an element of this kind</source>
        <translation>Não é possível adicionar um elemento deste tipo</translation>
    </message>
    <message>
        <source>The report itself cannot be removed</source>
        <translation>O próprio relatório não pode ser removido</translation>
    </message>
    <message>
        <source>An element cannot move into itself</source>
        <translation>Um elemento não pode ser movido para dentro de si mesmo</translation>
    </message>
    <message>
        <source>The clipboard holds no report components</source>
        <translation>A área de transferência não contém componentes de relatório</translation>
    </message>
    <message>
        <source>Only components can be pasted into a band</source>
        <translation>Só componentes podem ser colados numa banda</translation>
    </message>
    <message>
        <source>The integer %1 does not fit its value type</source>
        <translation>O inteiro %1 não cabe no seu tipo de valor</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; does not fit its string type</source>
        <translation>O texto &quot;%1&quot; não cabe no seu tipo de string</translation>
    </message>
    <message>
        <source>Wrong size of a float value</source>
        <translation>Tamanho errado de um valor de ponto flutuante</translation>
    </message>
    <message>
        <source>The value of %1 has no standard text form (%2)</source>
        <translation>O valor de %1 não tem forma de texto padrão (%2)</translation>
    </message>
    <message>
        <source>its bytes are not UTF-8</source>
        <translation>seus bytes não são UTF-8</translation>
    </message>
    <message>
        <source>it is not a finite number</source>
        <translation>não é um número finito</translation>
    </message>
    <message>
        <source>expected object, inherited or inline</source>
        <translation>esperava-se object, inherited ou inline</translation>
    </message>
    <message>
        <source>expected a class name</source>
        <translation>esperava-se um nome de classe</translation>
    </message>
    <message>
        <source>the class name %1... is not an identifier of at most 255 bytes</source>
        <translation>o nome de classe %1... não é um identificador de até 255 bytes</translation>
    </message>
    <message>
        <source>Damaged text template at line %1: %2</source>
        <translation>Template de texto danificado na linha %1: %2</translation>
    </message>
    <message>
        <source>expected &apos;%1&apos;</source>
        <translation>esperava-se &apos;%1&apos;</translation>
    </message>
    <message>
        <source>expected a name</source>
        <translation>esperava-se um nome</translation>
    </message>
    <message>
        <source>expected hexadecimal digits</source>
        <translation>esperavam-se dígitos hexadecimais</translation>
    </message>
    <message>
        <source>expected a number</source>
        <translation>esperava-se um número</translation>
    </message>
    <message>
        <source>the integer %1 is out of range</source>
        <translation>o inteiro %1 está fora do intervalo</translation>
    </message>
    <message>
        <source>the number %1 is out of range</source>
        <translation>o número %1 está fora do intervalo</translation>
    </message>
    <message>
        <source>the currency %1 is out of range</source>
        <translation>o valor monetário %1 está fora do intervalo</translation>
    </message>
    <message>
        <source>expected an integer</source>
        <translation>esperava-se um número inteiro</translation>
    </message>
    <message>
        <source>a number cannot be cast to this type</source>
        <translation>um número não pode ser convertido para este tipo</translation>
    </message>
    <message>
        <source>unterminated string</source>
        <translation>string sem fim</translation>
    </message>
    <message>
        <source>bad character code</source>
        <translation>código de caractere inválido</translation>
    </message>
    <message>
        <source>expected a string</source>
        <translation>esperava-se uma string</translation>
    </message>
    <message>
        <source>unterminated binary value</source>
        <translation>valor binário sem fim</translation>
    </message>
    <message>
        <source>bad hexadecimal digit in a binary value</source>
        <translation>dígito hexadecimal inválido num valor binário</translation>
    </message>
    <message>
        <source>odd number of hexadecimal digits</source>
        <translation>número ímpar de dígitos hexadecimais</translation>
    </message>
    <message>
        <source>odd length of a wide string</source>
        <translation>tamanho ímpar de uma string larga</translation>
    </message>
    <message>
        <source>bytes cannot be cast to this type</source>
        <translation>bytes não podem ser convertidos para este tipo</translation>
    </message>
    <message>
        <source>wrong number of bytes</source>
        <translation>número errado de bytes</translation>
    </message>
    <message>
        <source>a short string is longer than 255 bytes</source>
        <translation>uma string curta tem mais de 255 bytes</translation>
    </message>
    <message>
        <source>a string cannot be cast to this type</source>
        <translation>uma string não pode ser convertida para este tipo</translation>
    </message>
    <message>
        <source>unterminated list</source>
        <translation>lista sem fim</translation>
    </message>
    <message>
        <source>a list cannot hold Null</source>
        <translation>uma lista não pode conter Null</translation>
    </message>
    <message>
        <source>expected item</source>
        <translation>esperava-se item</translation>
    </message>
    <message>
        <source>a collection item&apos;s index is not an integer</source>
        <translation>o índice de um item de coleção não é um número inteiro</translation>
    </message>
    <message>
        <source>expected a value</source>
        <translation>esperava-se um valor</translation>
    </message>
    <message>
        <source>The file is neither a binary nor a text template</source>
        <translation>O arquivo não é um template binário nem de texto</translation>
    </message>
    <message>
        <source>Damaged text template: unexpected text after the last end</source>
        <translation>Template de texto danificado: texto inesperado depois do último end</translation>
    </message>
    <message>
        <source>The written template would not read back (%1)</source>
        <translation>O template gravado não poderia ser lido de volta (%1)</translation>
    </message>
    <message>
        <source>The written template would not read back to the same layout</source>
        <translation>O template gravado não seria lido de volta com o mesmo layout</translation>
    </message>
    <message>
        <source>The code stored in the layout is damaged (byte %1): %2.</source>
        <translation>O código guardado no layout está danificado (byte %1): %2.</translation>
    </message>
    <message>
        <source>a record without its start marker</source>
        <translation>registro sem o marcador de início</translation>
    </message>
    <message>
        <source>the record&apos;s class name is not text</source>
        <translation>o nome da classe do registro não é um texto</translation>
    </message>
    <message>
        <source>a property without a name</source>
        <translation>propriedade sem nome</translation>
    </message>
    <message>
        <source>bytes after the end of the list</source>
        <translation>há bytes depois do fim da lista</translation>
    </message>
    <message>
        <source>The code stored in the layout is damaged: ProgramStream is not a binary value.</source>
        <translation>O código guardado no layout está danificado: ProgramStream não é um valor binário.</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>sem dados</translation>
    </message>
    <message>
        <source>%1: line %2, column %3: %4</source>
        <translation>%1: linha %2, coluna %3: %4</translation>
    </message>
    <message>
        <source>declarations</source>
        <translation>declarações</translation>
    </message>
    <message>
        <source>RTF text (%1 characters)</source>
        <translation>texto RTF (%1 caracteres)</translation>
    </message>
    <message>
        <source>… (%1 characters)</source>
        <translation>… (%1 caracteres)</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>negrito</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>itálico</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>sublinhado</translation>
    </message>
    <message>
        <source>strikeout</source>
        <translation>riscado</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Cabeçalho</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Column header</source>
        <translation>Cabeçalho de coluna</translation>
    </message>
    <message>
        <source>Group header: %1</source>
        <translation>Cabeçalho do grupo: %1</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detalhe</translation>
    </message>
    <message>
        <source>Group footer: %1</source>
        <translation>Rodapé do grupo: %1</translation>
    </message>
    <message>
        <source>Column footer</source>
        <translation>Rodapé de coluna</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>Rodapé</translation>
    </message>
    <message>
        <source>Page style</source>
        <translation>Estilo de página</translation>
    </message>
    <message>
        <source>of sub-report %1</source>
        <translation>do sub-relatório %1</translation>
    </message>
    <message>
        <source>, region %1</source>
        <translation>, região %1</translation>
    </message>
    <message>
        <source>Sub-report %1</source>
        <translation>Sub-relatório %1</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Relatório</translation>
    </message>
    <message>
        <source>%1 (break on %2)</source>
        <translation>%1 (quebra em %2)</translation>
    </message>
    <message>
        <source>%1: added</source>
        <translation>%1: incluído</translation>
    </message>
    <message>
        <source>%1: deleted</source>
        <translation>%1: excluído</translation>
    </message>
    <message>
        <source>%1: changed</source>
        <translation>%1: alterado</translation>
    </message>
    <message>
        <source>Band %1: added</source>
        <translation>Banda %1: incluída</translation>
    </message>
    <message>
        <source>Band %1: deleted</source>
        <translation>Banda %1: excluída</translation>
    </message>
    <message>
        <source>Band %1: changed</source>
        <translation>Banda %1: alterada</translation>
    </message>
    <message>
        <source>Group %1: added</source>
        <translation>Grupo %1: incluído</translation>
    </message>
    <message>
        <source>Group %1: deleted</source>
        <translation>Grupo %1: excluído</translation>
    </message>
    <message>
        <source>Group %1: changed</source>
        <translation>Grupo %1: alterado</translation>
    </message>
    <message>
        <source>Component %1 (%2), band %3: added</source>
        <translation>Componente %1 (%2), banda %3: incluído</translation>
    </message>
    <message>
        <source>Component %1 (%2), band %3: deleted</source>
        <translation>Componente %1 (%2), banda %3: excluído</translation>
    </message>
    <message>
        <source>Component %1 (%2), band %3: changed</source>
        <translation>Componente %1 (%2), banda %3: alterado</translation>
    </message>
    <message>
        <source>Object %1 (%2): added</source>
        <translation>Objeto %1 (%2): incluído</translation>
    </message>
    <message>
        <source>Object %1 (%2): deleted</source>
        <translation>Objeto %1 (%2): excluído</translation>
    </message>
    <message>
        <source>Object %1 (%2): changed</source>
        <translation>Objeto %1 (%2): alterado</translation>
    </message>
    <message>
        <source>(default)</source>
        <translation>(padrão)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nenhum</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>picture %1 (%2 bytes)</source>
        <translation>imagem %1 (%2 bytes)</translation>
    </message>
    <message>
        <source>binary data (%1 bytes)</source>
        <translation>dados binários (%1 bytes)</translation>
    </message>
    <message>
        <source>… (%1 items)</source>
        <translation>… (%1 itens)</translation>
    </message>
    <message>
        <source>collection of %1 items</source>
        <translation>coleção de %1 itens</translation>
    </message>
    <message>
        <source>left %1; top %2; width %3; height %4</source>
        <translation>esquerda %1; topo %2; largura %3; altura %4</translation>
    </message>
    <message>
        <source>moved from band %1 to band %2</source>
        <translation>movido da banda %1 para a banda %2</translation>
    </message>
    <message>
        <source>position: %1</source>
        <translation>posição: %1</translation>
    </message>
    <message>
        <source>left</source>
        <translation>esquerda</translation>
    </message>
    <message>
        <source>top</source>
        <translation>topo</translation>
    </message>
    <message>
        <source>size: %1</source>
        <translation>tamanho: %1</translation>
    </message>
    <message>
        <source>width</source>
        <translation>largura</translation>
    </message>
    <message>
        <source>height</source>
        <translation>altura</translation>
    </message>
    <message>
        <source>drawing order changed</source>
        <translation>ordem de desenho alterada</translation>
    </message>
    <message>
        <source>%1 (the contents differ)</source>
        <translation>%1 (o conteúdo difere)</translation>
    </message>
    <message>
        <source>the property name %1</source>
        <translation>o nome de propriedade %1</translation>
    </message>
    <message>
        <source>The text form cannot hold %1</source>
        <translation>A forma texto não comporta %1</translation>
    </message>
    <message>
        <source>the component name %1</source>
        <translation>o nome de componente %1</translation>
    </message>
    <message>
        <source>the header flags of %1</source>
        <translation>os indicadores do cabeçalho de %1</translation>
    </message>
    <message>
        <source>the set element %1</source>
        <translation>o elemento de conjunto %1</translation>
    </message>
</context>
<context>
    <name>script</name>
    <message>
        <source>text too large</source>
        <translation>texto grande demais</translation>
    </message>
    <message>
        <source>character code out of range: %1</source>
        <translation>código de caractere fora do intervalo: %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; não é um valor inteiro válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>&apos;%1&apos; não é um valor de ponto flutuante válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date</source>
        <translation>&apos;%1&apos; não é uma data válida</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>&apos;%1&apos; não é uma data e hora válida</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time</source>
        <translation>&apos;%1&apos; não é uma hora válida</translation>
    </message>
    <message>
        <source>%1: value out of range</source>
        <translation>%1: valor fora do intervalo</translation>
    </message>
    <message>
        <source>invalid floating point operation</source>
        <translation>operação de ponto flutuante inválida</translation>
    </message>
    <message>
        <source>invalid date: %1/%2/%3</source>
        <translation>data inválida: %1/%2/%3</translation>
    </message>
    <message>
        <source>invalid time</source>
        <translation>hora inválida</translation>
    </message>
    <message>
        <source>date out of the valid range</source>
        <translation>data fora do intervalo válido</translation>
    </message>
    <message>
        <source>&apos;procedure&apos; or &apos;function&apos;</source>
        <translation>&apos;procedure&apos; ou &apos;function&apos;</translation>
    </message>
    <message>
        <source>the program declares no procedure or function</source>
        <translation>o programa não declara procedimento nem função</translation>
    </message>
    <message>
        <source>end of text</source>
        <translation>fim do texto</translation>
    </message>
    <message>
        <source>text %1</source>
        <translation>texto %1</translation>
    </message>
    <message>
        <source>number</source>
        <translation>número</translation>
    </message>
    <message>
        <source>expected %1 but found %2</source>
        <translation>esperado %1 mas encontrado %2</translation>
    </message>
    <message>
        <source>unsupported construct: &apos;%1&apos;</source>
        <translation>construção não suportada: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>identifier</source>
        <translation>identificador</translation>
    </message>
    <message>
        <source>statements or expressions nested too deeply</source>
        <translation>instruções ou expressões aninhadas demais</translation>
    </message>
    <message>
        <source>identifier redeclared &apos;%1&apos;</source>
        <translation>identificador redeclarado &apos;%1&apos;</translation>
    </message>
    <message>
        <source>type</source>
        <translation>tipo</translation>
    </message>
    <message>
        <source>unknown type &apos;%1&apos;</source>
        <translation>tipo desconhecido &apos;%1&apos;</translation>
    </message>
    <message>
        <source>a constant expression expected</source>
        <translation>esperada uma expressão constante</translation>
    </message>
    <message>
        <source>local variables cannot be initialised</source>
        <translation>variáveis locais não podem ser inicializadas</translation>
    </message>
    <message>
        <source>routines nested too deeply</source>
        <translation>rotinas aninhadas demais</translation>
    </message>
    <message>
        <source>unsupported construct: parameter default value</source>
        <translation>construção não suportada: valor padrão de parâmetro</translation>
    </message>
    <message>
        <source>statement</source>
        <translation>instrução</translation>
    </message>
    <message>
        <source>&apos;%1&apos; outside a loop</source>
        <translation>&apos;%1&apos; fora de um laço</translation>
    </message>
    <message>
        <source>cannot assign to &apos;%1&apos;</source>
        <translation>não é possível atribuir a &apos;%1&apos;</translation>
    </message>
    <message>
        <source>cannot assign to this expression</source>
        <translation>não é possível atribuir a esta expressão</translation>
    </message>
    <message>
        <source>&apos;:=&apos; or &apos;;&apos;</source>
        <translation>&apos;:=&apos; ou &apos;;&apos;</translation>
    </message>
    <message>
        <source>statement expected, but an expression found</source>
        <translation>instrução esperada, mas encontrada uma expressão</translation>
    </message>
    <message>
        <source>unknown identifier &apos;%1&apos;</source>
        <translation>identificador desconhecido &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be the variable of a &apos;for&apos; loop</source>
        <translation>&apos;%1&apos; não pode ser a variável de um laço &apos;for&apos;</translation>
    </message>
    <message>
        <source>the variable of a &apos;for&apos; loop must be an integer</source>
        <translation>a variável de um laço &apos;for&apos; precisa ser inteira</translation>
    </message>
    <message>
        <source>&apos;to&apos; or &apos;downto&apos;</source>
        <translation>&apos;to&apos; ou &apos;downto&apos;</translation>
    </message>
    <message>
        <source>&apos;except&apos; or &apos;finally&apos;</source>
        <translation>&apos;except&apos; ou &apos;finally&apos;</translation>
    </message>
    <message>
        <source>unknown exception class &apos;%1&apos;</source>
        <translation>classe de exceção desconhecida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;raise&apos; without an exception outside an &apos;except&apos; block</source>
        <translation>&apos;raise&apos; sem exceção fora de um bloco &apos;except&apos;</translation>
    </message>
    <message>
        <source>unsupported construct: &apos;%1.%2&apos;</source>
        <translation>construção não suportada: &apos;%1.%2&apos;</translation>
    </message>
    <message>
        <source>&apos;Exit&apos; with a value outside a function</source>
        <translation>&apos;Exit&apos; com valor fora de uma função</translation>
    </message>
    <message>
        <source>expression too complex</source>
        <translation>expressão complexa demais</translation>
    </message>
    <message>
        <source>expression</source>
        <translation>expressão</translation>
    </message>
    <message>
        <source>unsupported construct: &apos;%1&apos; after an expression</source>
        <translation>construção não suportada: &apos;%1&apos; após uma expressão</translation>
    </message>
    <message>
        <source>argument %1 of &apos;%2&apos; must be a variable</source>
        <translation>o argumento %1 de &apos;%2&apos; precisa ser uma variável</translation>
    </message>
    <message>
        <source>wrong number of parameters in &apos;%1&apos;</source>
        <translation>número de parâmetros incorreto em &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown property &apos;%1.%2&apos;</source>
        <translation>propriedade desconhecida &apos;%1.%2&apos;</translation>
    </message>
    <message>
        <source>the procedure &apos;%1&apos; returns no value</source>
        <translation>o procedimento &apos;%1&apos; não retorna valor</translation>
    </message>
    <message>
        <source>unsupported construct: method call &apos;%1&apos;</source>
        <translation>construção não suportada: chamada de método &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown property &apos;%1&apos;</source>
        <translation>propriedade desconhecida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unsupported construct: &apos;%1&apos; after a field</source>
        <translation>construção não suportada: &apos;%1&apos; após um campo</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is an object, not a value</source>
        <translation>&apos;%1&apos; é um objeto, não um valor</translation>
    </message>
    <message>
        <source>format &apos;%1&apos; invalid or incompatible with the argument</source>
        <translation>formato &apos;%1&apos; inválido ou incompatível com o argumento</translation>
    </message>
    <message>
        <source>numeric constant too large</source>
        <translation>constante numérica grande demais</translation>
    </message>
    <message>
        <source>invalid hexadecimal number</source>
        <translation>número hexadecimal inválido</translation>
    </message>
    <message>
        <source>unterminated comment</source>
        <translation>comentário não terminado</translation>
    </message>
    <message>
        <source>invalid numeric constant</source>
        <translation>constante numérica inválida</translation>
    </message>
    <message>
        <source>unterminated text</source>
        <translation>texto não terminado</translation>
    </message>
    <message>
        <source>invalid character in text</source>
        <translation>caractere inválido em texto</translation>
    </message>
    <message>
        <source>invalid character &apos;%1&apos;</source>
        <translation>caractere inválido &apos;%1&apos;</translation>
    </message>
    <message>
        <source>step limit exceeded (endless loop?)</source>
        <translation>limite de passos excedido (laço sem fim?)</translation>
    </message>
    <message>
        <source>set element out of the range 0..63</source>
        <translation>elemento de conjunto fora do intervalo 0..63</translation>
    </message>
    <message>
        <source>index %1 out of the text&apos;s bounds</source>
        <translation>índice %1 fora dos limites do texto</translation>
    </message>
    <message>
        <source>nested call limit exceeded (endless recursion?)</source>
        <translation>limite de chamadas aninhadas excedido (recursão sem fim?)</translation>
    </message>
    <message>
        <source>&apos;raise&apos; with no exception being handled</source>
        <translation>&apos;raise&apos; sem exceção em tratamento</translation>
    </message>
    <message>
        <source>no such program</source>
        <translation>programa inexistente</translation>
    </message>
    <message>
        <source>&apos;%1&apos; expects %2 argument(s), got %3</source>
        <translation>&apos;%1&apos; espera %2 argumento(s), recebeu %3</translation>
    </message>
    <message>
        <source>could not convert a value of type (%1) to type (%2)</source>
        <translation>não foi possível converter um valor do tipo (%1) para o tipo (%2)</translation>
    </message>
    <message>
        <source>division by zero</source>
        <translation>divisão por zero</translation>
    </message>
    <message>
        <source>floating point overflow</source>
        <translation>estouro em operação de ponto flutuante</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message>
        <source>the file could not be read.</source>
        <translation>o arquivo não pôde ser lido.</translation>
    </message>
    <message>
        <source>the file is not a 7z package.</source>
        <translation>o arquivo não é um pacote 7z.</translation>
    </message>
    <message>
        <source>the password does not match; the package was protected with another password.</source>
        <translation>a senha não confere; o pacote foi protegido com outra senha.</translation>
    </message>
    <message>
        <source>the package is damaged.</source>
        <translation>o pacote está danificado.</translation>
    </message>
    <message>
        <source>the package holds the entry &quot;%1&quot;, which would be written outside the working folder.</source>
        <translation>o pacote contém a entrada &quot;%1&quot;, que seria gravada fora da pasta de trabalho.</translation>
    </message>
    <message>
        <source>the files could not be written to the temporary folder.</source>
        <translation>não foi possível gravar os arquivos na pasta temporária.</translation>
    </message>
    <message>
        <source>the package does not hold a whole layout: the file %1 is missing.</source>
        <translation>o pacote não contém um layout completo: falta o arquivo %1.</translation>
    </message>
    <message>
        <source>it is an import package (the template and the file CABREL.XML, made by &quot;%1&quot; for the web system), not a layout to edit.</source>
        <translation>é um pacote de importação (o modelo e o arquivo CABREL.XML, gerados por &quot;%1&quot; para o sistema web), não um layout para editar.</translation>
    </message>
    <message>
        <source>the package does not hold a whole layout: the pipeline list %1 is missing.</source>
        <translation>o pacote não contém um layout completo: falta a lista de pipelines %1.</translation>
    </message>
    <message>
        <source>the package does not hold a whole layout: the data file %1 is missing.</source>
        <translation>o pacote não contém um layout completo: falta o arquivo de dados %1.</translation>
    </message>
    <message>
        <source>the package&apos;s file %1 could not be read.</source>
        <translation>o arquivo %1 do pacote não pôde ser lido.</translation>
    </message>
    <message>
        <source>the package&apos;s template %1 could not be read (%2).</source>
        <translation>o template %1 do pacote não pôde ser lido (%2).</translation>
    </message>
    <message>
        <source>the 7-Zip compression library could not be used (%1).</source>
        <translation>a biblioteca de compactação 7-Zip não pôde ser usada (%1).</translation>
    </message>
    <message>
        <source>files cannot be created in the destination folder.</source>
        <translation>não é possível criar arquivos na pasta de destino.</translation>
    </message>
    <message>
        <source>writing failed (disk full?).</source>
        <translation>a gravação falhou (disco cheio?).</translation>
    </message>
    <message>
        <source>a file of the layout could not be read.</source>
        <translation>um arquivo do layout não pôde ser lido.</translation>
    </message>
    <message>
        <source>a folder of that name exists.</source>
        <translation>existe uma pasta com esse nome.</translation>
    </message>
    <message>
        <source>the existing file could not be replaced.</source>
        <translation>o arquivo existente não pôde ser substituído.</translation>
    </message>
    <message>
        <source>Could not load the package &quot;%1&quot;: %2</source>
        <translation>Não foi possível carregar o pacote &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>
The last layout is still available.</source>
        <translation>
O último layout continua disponível.</translation>
    </message>
    <message>
        <source>the temporary folder could not be created (%1).</source>
        <translation>não foi possível criar a pasta temporária (%1).</translation>
    </message>
    <message>
        <source>Unpacking the layout...</source>
        <translation>Descompactando o layout...</translation>
    </message>
    <message>
        <source>the 7-Zip compression library could not be loaded (%1).</source>
        <translation>a biblioteca de compactação 7-Zip não pôde ser carregada (%1).</translation>
    </message>
    <message>
        <source>Could not move the layout of the package &quot;%1&quot; into the working folder &quot;%2&quot;.</source>
        <translation>Não foi possível mover o layout do pacote &quot;%1&quot; para a pasta de trabalho &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Generating the import file...</source>
        <translation>Gerando o arquivo para importação...</translation>
    </message>
    <message>
        <source>Could not write the file &quot;%1&quot;: %2</source>
        <translation>Não foi possível gravar o arquivo &quot;%1&quot;: %2</translation>
    </message>
</context>
</TS>
