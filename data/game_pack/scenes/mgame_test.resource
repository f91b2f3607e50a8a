<resources>
	<resource name="mgame_test" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" sort="7" local="600 0 0 0 400 0 0 0 1 512 384 0"/>
		<button name="b_info" marker="*" model="demo.ui_button" collision="demo.square" local="60 0 0 0 60 0 0 0 1 880 660 0"/>
	</resource>
</resources>
