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
</context>
</TS>
