<?php
namespace App;
use Foo\Bar;
class Controller extends Base {
    public function index($req) { return view('x'); }
    // a brace { in a comment
}
function helper() { ?>
<div id="inner"><h2>Inside</h2></div>
<?php }
?>
<h1><?= $title ?></h1>
